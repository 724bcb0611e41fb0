// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>

#include <sys/resource.h>

// Bounds the address space of the test process, so that code asking for far more memory than a
// collection should need fails the test (std::bad_alloc ends it) instead of exhausting the machine.
// AddressSanitizer reserves terabytes of address space for itself: under it nothing is bounded.
namespace memoryBound {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kPossible = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kPossible = false;
#else
inline constexpr bool kPossible = true;
#endif
#else
inline constexpr bool kPossible = true;
#endif

// The bound used by the tests of hostile collections: the reader with a collection at its largest
// needs a few hundred megabytes.
inline constexpr std::size_t kTestBound = std::size_t(2) << 30;

inline void limitAddressSpace(std::size_t bytes = kTestBound) {
    if constexpr (kPossible) {
        const rlimit limit{bytes, bytes};
        setrlimit(RLIMIT_AS, &limit);
    }
}

} // namespace memoryBound
