#include "platform/runtime/HeapSettings.h"

// Any C library header names the library; the check below needs one first.
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace HeapSettings {

void Apply()
{
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, 1);
#endif
}

void ReleaseFreePages()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace HeapSettings
