// Checksums made right again after bytes inside a file were changed: every
// Ogg page's and every PNG chunk's. The fuzz programs do this to each input
// before decoding it, so that a change inside a page or a chunk reaches the
// decoder instead of being refused for its checksum alone; the unit tests do
// the same to the inputs the fuzz programs found a fault with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace checksums {

// Ogg: CRC-32 with polynomial 0x04C11DB7, not reflected, over the whole
// page with its checksum field zero; stored least significant byte first.
inline void SetOgg(uint8_t* bytes, size_t size) {
    size_t at = 0;
    while (at + 27 <= size) {
        if (std::memcmp(bytes + at, "OggS", 4) != 0) {
            at++;
            continue;
        }
        size_t segments = bytes[at + 26];
        if (at + 27 + segments > size) return;
        size_t length = 27 + segments;
        for (size_t i = 0; i < segments; i++) length += bytes[at + 27 + i];
        if (at + length > size) return;
        std::memset(bytes + at + 22, 0, 4);
        uint32_t crc = 0;
        for (size_t i = at; i < at + length; i++) {
            crc ^= uint32_t(bytes[i]) << 24;
            for (int bit = 0; bit < 8; bit++) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
        }
        for (int i = 0; i < 4; i++) bytes[at + 22 + i] = uint8_t(crc >> (8 * i));
        at += length;
    }
}

// PNG: after the 8-byte signature, chunks of length (4 bytes, most
// significant first), type (4), data and a CRC-32 (reflected, 0xEDB88320)
// of type and data.
inline void SetPng(uint8_t* bytes, size_t size) {
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size < 8 || std::memcmp(bytes, signature, 8) != 0) return;
    size_t at = 8;
    while (at + 12 <= size) {
        size_t length = size_t(bytes[at]) << 24 | size_t(bytes[at + 1]) << 16 | size_t(bytes[at + 2]) << 8 |
                        bytes[at + 3];
        if (length > size - at - 12) return;
        uint32_t crc = 0xFFFFFFFFu;
        for (size_t i = at + 4; i < at + 8 + length; i++) {
            crc ^= bytes[i];
            for (int bit = 0; bit < 8; bit++) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        crc = ~crc;
        for (int i = 0; i < 4; i++) bytes[at + 8 + length + i] = uint8_t(crc >> (24 - 8 * i));
        at += 12 + length;
    }
}

}  // namespace checksums
