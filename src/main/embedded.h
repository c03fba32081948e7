// The artwork and sounds built into the program (generated from assets/).
#pragma once

#include <cstddef>

struct EmbeddedResource {
    const char* name;
    const unsigned char* bytes;
    size_t size;
};

extern const int EmbeddedResourceCount;
EmbeddedResource GetEmbeddedResource(int index);  // in registration order
