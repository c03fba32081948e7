// Photographs as a camera or a phone writes them, made in memory for tests:
// an Exif block that records the orientation, interlaced PNG rows.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "fixtures.h"

namespace photos {

using fixtures::Bytes;

// The JPEG with an APP1 Exif segment right after its start marker, holding a
// TIFF directory of a few tags, one of them Orientation (1 to 8). Written in
// the byte order a camera chooses: Motorola (big-endian) or Intel.
Bytes JpegWithOrientation(const Bytes& jpeg, int orientation, bool bigEndian = true);
// A PNG of grey (1), RGB (3) or RGBA (4) pixels, interlaced (Adam7) when
// asked, with an eXIf chunk recording the orientation when it is not 0. With
// depth 16 each sample is two bytes, the high one first.
Bytes Png(int width, int height, int channels, const Bytes& pixels, bool interlaced, int orientation = 0,
          int depth = 8);
// Pixels of `channels` bytes each, from a function of the position.
Bytes Pixels(int width, int height, int channels, const std::function<void(int x, int y, uint8_t* pixel)>& colour);

}  // namespace photos
