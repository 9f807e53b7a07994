#include "platform/common/Memory.h"

#include <cstdlib>  // defines __GLIBC__ with the C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

void returnLargeBlocksToTheSystem() {
#if defined(__GLIBC__)
    // A fixed threshold also stops the library from adjusting it.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

}  // namespace platform
