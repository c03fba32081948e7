// Scaling the cut of a photograph to its frame and turning it upright.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "picture_decoding.h"

namespace {

// For each output pixel along one axis, the input pixels it is made of and
// their weights: the area it covers when shrinking, the two nearest when
// enlarging (bilinear, pixel centres aligned).
struct Taps {
    // The taps of output i are entries offset[i] up to, but not including, offset[i + 1] of
    // `index` and `weight`, so `offset` holds one entry more than there are outputs.
    std::vector<int> offset, index;
    std::vector<float> weight;
};

// `from` and `length` are in input pixels and may be fractional. Shrinking 5 pixels from 0 to 2
// outputs gives a step of 2.5: output 0 takes pixels 0 and 1 whole and half of pixel 2, with
// weights 0.4, 0.4 and 0.2.
Taps TapsFor(double from, double length, int outputs, int size) {
    Taps taps;
    const double step = length / outputs;
    taps.offset.push_back(0);
    for (int i = 0; i < outputs; i++) {
        size_t first = taps.index.size();
        if (step >= 1) {
            double a = from + i * step, b = a + step, total = 0;
            for (int p = int(std::floor(a)); p < int(std::ceil(b)); p++) {
                double w = std::min(b, p + 1.0) - std::max(a, double(p));
                if (w <= 0) continue;
                // A pixel past the edge counts as the border pixel, which may then appear twice;
                // its weights simply add up.
                taps.index.push_back(std::clamp(p, 0, size - 1));
                taps.weight.push_back(float(w));
                total += w;
            }
            // Dividing by the area covered makes the weights sum to one, which keeps the
            // brightness unchanged.
            for (size_t t = first; t < taps.weight.size(); t++) taps.weight[t] = float(taps.weight[t] / total);
        } else {
            // Pixel p has its centre at p + 0.5, hence the two halves. With 2 pixels enlarged to
            // 4, output 1 lands at 0.25: three quarters of pixel 0 and one quarter of pixel 1.
            // Clamping repeats the border and keeps the truncation below equal to a floor.
            double centre = std::clamp(from + (i + 0.5) * step - 0.5, 0.0, double(size - 1));
            int p = int(centre);
            double f = centre - p;
            taps.index.push_back(p);
            taps.weight.push_back(float(1 - f));
            if (f > 0) {
                taps.index.push_back(std::min(p + 1, size - 1));
                taps.weight.push_back(float(f));
            }
        }
        taps.offset.push_back(int(taps.index.size()));
    }
    return taps;
}

}  // namespace

namespace media {

// The cut, in the reduced picture's pixels, scaled to cut.width x
// cut.height. With alpha, colours are weighted by it, so that transparent
// pixels lend none.
void ScaleCut(const ReducedPicture& in, const FitCut& cut, PictureData& out) {
    const PictureData& from = in.pixels;
    // The cut is in stored pixels, so it is shifted to the reduced picture's origin before being
    // scaled.
    const double x = (cut.x - in.left) * in.scaleX, y = (cut.y - in.top) * in.scaleY;
    const double w = cut.w * in.scaleX, h = cut.h * in.scaleY;
    const int channels = from.channels;
    out.width = cut.width;
    out.height = cut.height;
    out.channels = channels;
    // Equal sizes are not enough: a cut with a fractional offset or extent still needs resampling.
    if (from.width == cut.width && from.height == cut.height && x == 0 && y == 0 && w == cut.width &&
        h == cut.height) {
        out.pixels = from.pixels;  // already the size: nothing to scale, pixel for pixel
        return;
    }
    out.pixels.assign(size_t(cut.width) * cut.height * channels, 0);
    Taps across = TapsFor(x, w, cut.width, from.width);
    Taps down = TapsFor(y, h, cut.height, from.height);
    // Only columns that some output uses are summed below. This needs cut.width to be at least 1,
    // or there would be no element to dereference.
    const auto [lowest, highest] = std::minmax_element(across.index.begin(), across.index.end());
    const int x0 = *lowest, x1 = *highest + 1;
    // One output row, already blended vertically but still in input columns; kept as floats so
    // that rounding happens once, at the end.
    std::vector<float> line(size_t(from.width) * channels);
    for (int j = 0; j < cut.height; j++) {
        std::fill(line.begin() + size_t(x0) * channels, line.begin() + size_t(x1) * channels, 0.0f);
        for (int t = down.offset[j]; t < down.offset[j + 1]; t++) {
            const uint8_t* source = &from.pixels[size_t(down.index[t]) * from.width * channels];
            const float weight = down.weight[t];
            for (int p = x0; p < x1; p++) {
                const uint8_t* pixel = source + size_t(p) * channels;
                float* into = &line[size_t(p) * channels];
                if (channels == 4) {
                    const float alpha = pixel[3] * weight;
                    for (int c = 0; c < 3; c++) into[c] += pixel[c] * alpha;
                    into[3] += alpha;
                } else {
                    for (int c = 0; c < channels; c++) into[c] += pixel[c] * weight;
                }
            }
        }
        uint8_t* target = &out.pixels[size_t(j) * cut.width * channels];
        for (int i = 0; i < cut.width; i++, target += channels) {
            float sum[4] = {0, 0, 0, 0};
            for (int t = across.offset[i]; t < across.offset[i + 1]; t++) {
                const float* value = &line[size_t(across.index[t]) * channels];
                for (int c = 0; c < channels; c++) sum[c] += value[c] * across.weight[t];
            }
            if (channels == 4) {
                // Undoes the weighting by alpha. An opaque 255 and a transparent pixel in equal
                // parts give colour 255 at alpha 128, not a darkened colour.
                const float alpha = sum[3];
                for (int c = 0; c < 3; c++) sum[c] = alpha > 0 ? sum[c] / alpha : 0;
            }
            // Float weights may add up to slightly over one, and a value above 255 would wrap in a
            // byte.
            for (int c = 0; c < channels; c++) target[c] = uint8_t(std::clamp(std::lround(sum[c]), 0L, 255L));
        }
    }
}

// The scaled cut turned upright: each upright pixel (u, v) taken from the
// stored pixel the orientation names.
void TurnUpright(const PictureData& in, int orientation, PictureData& out) {
    // `out` must be a different picture from `in`, which is still read while `out` is written.
    const bool turned = TurnedOnItsSide(orientation);
    const int width = turned ? in.height : in.width, height = turned ? in.width : in.height;
    const int channels = in.channels, lastX = in.width - 1, lastY = in.height - 1;
    out.width = width;
    out.height = height;
    out.channels = channels;
    out.pixels.resize(in.pixels.size());
    for (int v = 0; v < height; v++) {
        for (int u = 0; u < width; u++) {
            int x = u, y = v;
            // For orientation 6 and a stored picture 3 wide and 2 high, upright (0, 0) comes from
            // stored (0, 1), the bottom left, and upright (1, 0) from stored (0, 0).
            switch (orientation) {
                case 2: x = lastX - u; break;
                case 3: x = lastX - u; y = lastY - v; break;
                case 4: y = lastY - v; break;
                case 5: x = v; y = u; break;
                case 6: x = v; y = lastY - u; break;
                case 7: x = lastX - v; y = lastY - u; break;
                case 8: x = lastX - v; y = u; break;
                default: break;
            }
            std::memcpy(&out.pixels[(size_t(v) * width + u) * channels],
                        &in.pixels[(size_t(y) * in.width + x) * channels], size_t(channels));
        }
    }
}

}  // namespace media
