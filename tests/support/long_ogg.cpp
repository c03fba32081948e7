/*
 * Lengthens an Ogg Vorbis stream without decoding it. The base file is read whole and cut into a
 * list of pages, from which the header pages, sample rate and length are taken. The headers are
 * then copied once, and the audio pages are written over and over with flags, position, sequence
 * number and checksum patched in each copy.
 */
#include "long_ogg.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "checksums.h"

namespace {

struct Page {
    size_t at = 0, length = 0;
    size_t body = 0;  // where the packet data starts
    int completes = 0;  // packets that end on this page
};

uint64_t Read64(const uint8_t* p) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; i--) v = v << 8 | p[i];
    return v;
}

void Write32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; i++) p[i] = uint8_t(v >> (8 * i));
}

void Write64(uint8_t* p, uint64_t v) {
    for (int i = 0; i < 8; i++) p[i] = uint8_t(v >> (8 * i));
}

}  // namespace

long long WriteRepeatedOgg(const std::string& base, double seconds, const std::string& out) {
    std::ifstream in(base, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    std::vector<Page> pages;
    for (size_t at = 0; at + 27 <= bytes.size();) {
        const uint8_t* p = bytes.data() + at;
        if (p[0] != 'O' || p[1] != 'g' || p[2] != 'g' || p[3] != 'S') return 0;
        size_t segments = p[26];
        if (at + 27 + segments > bytes.size()) return 0;
        Page page;
        page.at = at;
        page.body = at + 27 + segments;
        page.length = 27 + segments;
        for (size_t i = 0; i < segments; i++) {
            page.length += p[27 + i];
            // A segment shorter than 255 bytes ends a packet: one of 600 bytes is stored as 255,
            // 255, 90 and counts once.
            page.completes += p[27 + i] < 255;
        }
        if (at + page.length > bytes.size()) return 0;
        pages.push_back(page);
        at += page.length;
    }
    // The three header packets (identification, comment, set-up) end before
    // the first audio page.
    size_t firstAudio = 0;
    // The count is added before the step, so firstAudio lands on the page after the one where the
    // third packet ends.
    for (int packets = 0; firstAudio < pages.size() && packets < 3; firstAudio++) packets += pages[firstAudio].completes;
    if (firstAudio >= pages.size() || bytes.size() < pages[0].body + 16) return 0;
    const uint8_t* id = bytes.data() + pages[0].body;
    const uint32_t rate = uint32_t(id[12]) | uint32_t(id[13]) << 8 | uint32_t(id[14]) << 16 | uint32_t(id[15]) << 24;
    const uint64_t period = Read64(bytes.data() + pages.back().at + 6);
    if (rate == 0 || period == 0 || period == ~uint64_t(0)) return 0;
    // Rounded up to whole repeats: 10 seconds at 44100 over a period of 132300 frames gives 3.33,
    // so 4 repeats and 529200 frames returned.
    const uint64_t repeats = std::max<uint64_t>(1, uint64_t(std::ceil(seconds * rate / double(period))));

    std::FILE* file = std::fopen(out.c_str(), "wb");
    if (!file) return 0;
    bool ok = std::fwrite(bytes.data(), 1, pages[firstAudio].at, file) == pages[firstAudio].at;
    uint32_t sequence = uint32_t(firstAudio);
    std::vector<uint8_t> page;
    for (uint64_t r = 0; r < repeats && ok; r++) {
        for (size_t i = firstAudio; i < pages.size() && ok; i++) {
            page.assign(bytes.begin() + long(pages[i].at), bytes.begin() + long(pages[i].at + pages[i].length));
            const bool last = r + 1 == repeats && i + 1 == pages.size();
            // Bit 4 marks the end of the stream; left set on an earlier copy, it would tell a
            // decoder to stop there.
            page[5] = uint8_t(last ? page[5] | 4 : page[5] & ~4);
            uint64_t position = Read64(page.data() + 6);
            // A position of all ones means that no packet ends on the page, so it must stay as it
            // is.
            if (position != ~uint64_t(0)) Write64(page.data() + 6, position + r * period);
            Write32(page.data() + 18, sequence++);
            // The checksum covers the header too, so it is set after the other fields have been
            // patched.
            checksums::SetOgg(page.data(), page.size());
            ok = std::fwrite(page.data(), 1, page.size(), file) == page.size();
        }
    }
    // Closing comes first in the condition so that it happens even after a failed write; it also
    // flushes, so its own failure counts.
    ok = std::fclose(file) == 0 && ok;
    return ok ? (long long)(repeats * period) : 0;
}
