#include "engine/memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace eng {

void KeepAllocatorLean() {
#if defined(__GLIBC__)
  // A fixed threshold: glibc would otherwise move it up to 32 MB after the
  // first large block is freed, and keep every later one in its heap.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
  mallopt(M_TRIM_THRESHOLD, 1024 * 1024);
#endif
}

void ReleaseStartupMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace eng
