// Writes a long Ogg Vorbis file for the scripts and the benchmark:
//   long_ogg BASE.ogg SECONDS OUT.ogg
#include <cstdio>
#include <cstdlib>

#include "long_ogg.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s BASE.ogg SECONDS OUT.ogg\n", argv[0]);
        return 2;
    }
    long long frames = WriteRepeatedOgg(argv[1], std::atof(argv[2]), argv[3]);
    if (frames == 0) {
        std::fprintf(stderr, "%s: could not make %s from %s\n", argv[0], argv[3], argv[1]);
        return 1;
    }
    std::printf("%lld\n", frames);
    return 0;
}
