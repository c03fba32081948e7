// Writes a camera-sized JPEG that compresses like a photograph: smooth
// shapes of colour with fine grain over them, baseline, quality 90, 4:2:0.
// A 48-megapixel one comes out at about the size a camera's is, in a second,
// for the tests and the benchmark that fill images/ with large photographs.
// Usage: make_photo <file.jpg> <width> <height> <seed>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: make_photo <file.jpg> <width> <height> <seed>\n");
        return 2;
    }
    const int width = std::atoi(argv[2]), height = std::atoi(argv[3]);
    const unsigned seed = unsigned(std::atoi(argv[4]));
    if (width <= 0 || height <= 0 || width > 65000 || height > 65000) {
        std::fprintf(stderr, "make_photo: bad size\n");
        return 2;
    }
    FILE* file = std::fopen(argv[1], "wb");
    if (!file) {
        std::perror(argv[1]);
        return 1;
    }
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);  // the default handler ends the program on an error
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_start_compress(&info, TRUE);

    // A sky that darkens upwards, a hill whose edge waves, a sun; the grain
    // is a cheap hash of the position, a little different with every seed.
    // What depends on the column alone is worked out once per column, and the
    // grass's wave, sin(a + b), from the column's a and the row's b: a 108-
    // megapixel photo then costs about what compressing it costs.
    const double phase = seed * 0.7;
    const size_t columns = static_cast<size_t>(width);
    std::vector<double> hill(columns), waveSin(columns), waveCos(columns);
    for (int x = 0; x < width; x++) {
        const double u = double(x) / width;
        hill[size_t(x)] = 0.55 + 0.08 * std::sin(u * 9 + phase) + 0.04 * std::sin(u * 31 + phase * 2);
        waveSin[size_t(x)] = std::sin(u * 20 + phase);
        waveCos[size_t(x)] = std::cos(u * 20 + phase);
    }
    std::vector<uint8_t> row(size_t(width) * 3);
    uint32_t state = seed * 2654435761u + 12345u;
    for (int y = 0; y < height; y++) {
        const double v = double(y) / height;
        const double rowSin = std::sin(v * 7), rowCos = std::cos(v * 7);
        const double dy = v - 0.2;
        for (int x = 0; x < width; x++) {
            const double u = double(x) / width;
            double r, g, b;
            if (v > hill[size_t(x)]) {
                r = 60 + 50 * u;
                g = 120 + 60 * (waveSin[size_t(x)] * rowCos + waveCos[size_t(x)] * rowSin);
                b = 40;
            } else {
                const double dx = u - 0.7;
                const double sun = dx * dx + dy * dy < 0.004 ? 1 : 0;
                r = 90 + 100 * v + 150 * sun;
                g = 140 + 70 * v + 100 * sun;
                b = 230 - 40 * v;
            }
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            const int grain = int(state % 17) - 8;
            uint8_t* p = &row[size_t(x) * 3];
            p[0] = uint8_t(std::clamp(int(r) + grain, 0, 255));
            p[1] = uint8_t(std::clamp(int(g) + grain, 0, 255));
            p[2] = uint8_t(std::clamp(int(b) + grain, 0, 255));
        }
        JSAMPROW line = row.data();
        jpeg_write_scanlines(&info, &line, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return std::fclose(file) == 0 ? 0 : 1;
}
