// How much memory the program holds, for tests that look for growth.
#pragma once

#include <cstddef>

// Bytes the program holds on the heap now, the software renderer's textures
// included. Under AddressSanitizer, its allocator's own exact count.
size_t HeapInUse();
