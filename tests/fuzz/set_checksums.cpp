// Writes an input the way the fuzz programs hand it to a decoder, with its
// checksums set right, so that a finding can be kept as the decoder saw it.
//   set_checksums picture|sound INPUT OUTPUT
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "checksums.h"

int main(int argc, char** argv) {
    if (argc != 4 || (std::strcmp(argv[1], "picture") != 0 && std::strcmp(argv[1], "sound") != 0)) {
        std::fprintf(stderr, "usage: %s picture|sound INPUT OUTPUT\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[2], std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    if (std::strcmp(argv[1], "picture") == 0) {
        checksums::SetPng(bytes.data(), bytes.size());
    } else {
        checksums::SetOgg(bytes.data(), bytes.size());
    }
    std::ofstream out(argv[3], std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return out ? 0 : 1;
}
