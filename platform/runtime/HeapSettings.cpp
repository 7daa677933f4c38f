#include "platform/runtime/HeapSettings.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace HeapSettings {

void Apply()
{
#if defined(__GLIBC__)
    // Setting either value by hand also stops the allocator from moving both on its own.
    mallopt(M_MMAP_THRESHOLD, LARGE_BLOCK_BYTES);
    mallopt(M_TRIM_THRESHOLD, LARGE_BLOCK_BYTES);
    mallopt(M_ARENA_MAX, 1);
#endif
}

} // namespace HeapSettings
