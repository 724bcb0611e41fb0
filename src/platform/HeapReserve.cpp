// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/HeapReserve.h"

#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#include <unistd.h>
#endif

namespace platform {

void reserveHeap(std::size_t bytes) {
#if defined(__GLIBC__)
    // Blocks up to 32 MiB (a window's backing image at any screen size) come from the pool, and the
    // pool is handed back only above 64 MiB of free memory at its end.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    auto* block = static_cast<volatile char*>(std::malloc(bytes));
    if (!block)
        return;
    const long page = sysconf(_SC_PAGESIZE);
    for (std::size_t at = 0; at < bytes; at += std::size_t(page > 0 ? page : 4096))
        block[at] = 0;
    std::free(const_cast<char*>(block));
#else
    (void)bytes;
#endif
}

} // namespace platform
