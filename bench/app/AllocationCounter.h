#pragma once
#include <cstdint>

// Counts every heap allocation of this process (malloc, calloc, realloc, aligned forms; operator
// new and SDL's allocations reach malloc), so a benchmark can report allocations per frame.
namespace AllocationCounter {
uint64_t Count();
}
