// What decoding costs: a 640 x 480 puzzle picture (decoded anew at every game
// set-up) and the short sounds (decoded at start-up). Times only the decoders,
// from bytes already in memory. Usage: decode_cost [source folder]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "media_internal.h"

namespace {

std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Runs the job `runs` times after a few unmeasured ones and prints the median
// with the spread around it, in milliseconds.
void Measure(const char* what, int runs, const std::function<bool()>& job) {
    for (int i = 0; i < 3; ++i) {
        if (!job()) {
            std::printf("%-34s FAILED to decode\n", what);
            return;
        }
    }
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        auto start = std::chrono::steady_clock::now();
        job();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    auto at = [&](double q) { return ms[size_t(q * (ms.size() - 1))]; };
    std::printf("%-34s median %7.3f ms   min %7.3f   p10 %7.3f   p90 %7.3f   max %7.3f   (%d runs)\n", what,
                at(0.5), ms.front(), at(0.1), at(0.9), ms.back(), runs);
}

}  // namespace

int main(int argc, char** argv) {
    std::string source = argc > 1 ? argv[1] : std::string(__FILE__).substr(0, std::string(__FILE__).rfind("/bench/"));
    std::vector<uint8_t> jpeg = ReadAll(source + "/images/01.jpg");
    std::vector<uint8_t> tick = ReadAll(source + "/assets/tick.ogg");
    std::vector<uint8_t> fanfare = ReadAll(source + "/assets/fanfare.ogg");
    if (jpeg.empty() || tick.empty() || fanfare.empty()) {
        std::fprintf(stderr, "decode_cost: images/01.jpg or assets/*.ogg missing under %s\n", source.c_str());
        return 1;
    }

    PictureData picture;
    SoundData sound;
    media::DecodePicture(jpeg.data(), jpeg.size(), picture);
    std::printf("picture images/01.jpg: %d x %d, %d channels, %zu bytes\n", picture.width, picture.height,
                picture.channels, jpeg.size());
    Measure("decode JPEG", 200, [&] { return media::DecodePicture(jpeg.data(), jpeg.size(), picture); });

    for (auto [name, bytes] : {std::pair<const char*, std::vector<uint8_t>*>{"tick.ogg", &tick},
                               {"fanfare.ogg", &fanfare}}) {
        media::DecodeSound(bytes->data(), bytes->size(), sound);
        std::printf("sound assets/%s: %.3f s, %d channel(s) at %d Hz, %zu bytes\n", name,
                    double(sound.frames) / sound.sampleRate, sound.channels, sound.sampleRate, bytes->size());
        std::string label = std::string("decode Ogg ") + name;
        Measure(label.c_str(), 200, [&] { return media::DecodeSound(bytes->data(), bytes->size(), sound); });
    }
    return 0;
}
