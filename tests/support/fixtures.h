// Small pictures made in memory for tests: PNG and JPEG bytes written with the
// real encoders, and a way to hand them to the game as embedded resources.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace fixtures {

using Bytes = std::vector<uint8_t>;

// `pixels` holds rows of width * channels bytes: 1 grey, 2 grey + alpha,
// 3 RGB, 4 RGBA.
Bytes PngBytes(int width, int height, int channels, const Bytes& pixels);
// A palette PNG of an RGB picture (at most 256 different colours).
Bytes PalettePngBytes(int width, int height, const Bytes& rgb);
// The same PNG with the size in its header changed (and its checksum made
// right again), so that it claims a size its pixel data does not have.
Bytes PngWithSize(Bytes png, uint32_t width, uint32_t height);
// The same JPEG with the size in its first baseline frame header changed
// (JPEG headers carry no checksum).
Bytes JpegWithSize(Bytes jpeg, uint16_t width, uint16_t height);
// components 1 grey, 3 RGB or 4 CMYK (pixels then hold C, M, Y, K).
// Progressive: the scans of a progressive JPEG instead of one baseline scan.
Bytes JpegBytes(int width, int height, int components, const Bytes& pixels, int quality = 95,
                bool progressive = false);

// A JPEG decoded whole by libjpeg alone, at its defaults: what the game's own
// decoder is checked against.
struct Decoded {
    int width = 0, height = 0, channels = 0;
    Bytes pixels;  // rows of width * channels bytes
};
Decoded DecodeJpegWhole(const Bytes& jpeg);

void WriteFile(const std::string& path, const Bytes& bytes);
void WritePng(const std::string& path, int width, int height, int channels, const Bytes& pixels);
void WriteJpeg(const std::string& path, int width, int height, int components, const Bytes& pixels,
               int quality = 95);

// Registers `bytes` as the resource "incbin::name" and keeps them alive until
// the test program ends, as the program's embedded bytes are (the media layer
// keeps a copy of its own, but a test need not rely on that). Call it after
// harness::Start, which forgets every resource.
void Register(const std::string& name, Bytes bytes);

// Pixels of one colour.
Bytes Solid(int width, int height, int channels, std::initializer_list<uint8_t> colour);

}  // namespace fixtures
