#include "engine/memory.h"

#include <cstdlib>  // defines __GLIBC__ on glibc, which the test below needs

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
  // One heap for every thread: the drawing and art threads would each keep
  // an arena of their own, holding what they once freed.
  mallopt(M_ARENA_MAX, 1);
#endif
}

void ReleaseStartupMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace eng
