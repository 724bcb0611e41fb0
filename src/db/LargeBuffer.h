// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

#include <sys/mman.h>

namespace db {

// Whether a large buffer was refused large pages: such a machine searches the texts at small pages
// (the benchmark of a keystroke says which it measured).
inline std::atomic<bool>& largePagesRefused() {
    static std::atomic<bool> refused{false};
    return refused;
}

// An allocator for buffers of many megabytes that are read at scattered places, such as every
// joke's folded text: such a buffer is asked to be backed by large pages where the system offers
// them, so that looking at thousands of far-apart places does not miss the address cache at each.
template <class T> struct LargeBufferAllocator {
    using value_type = T;
    static constexpr std::size_t kLargePage = std::size_t(2) << 20;

    LargeBufferAllocator() = default;
    template <class U> LargeBufferAllocator(const LargeBufferAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        const std::size_t bytes = n * sizeof(T);
        if (bytes < kLargePage)
            return std::allocator<T>().allocate(n);
        // A large page covers an aligned 2 MiB only: the mapping is made one large page longer and
        // trimmed to start on a boundary.
        const std::size_t length = rounded(bytes);
        void* mapped =
            mmap(nullptr, length + kLargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED)
            throw std::bad_alloc();
        auto* start = static_cast<char*>(mapped);
        const std::size_t head =
            (kLargePage - reinterpret_cast<std::uintptr_t>(start) % kLargePage) % kLargePage;
        if (head > 0)
            munmap(start, head);
        if (kLargePage - head > 0)
            munmap(start + head + length, kLargePage - head);
        // Refused where the kernel has no transparent large pages (EINVAL) or they are off: the buffer
        // is then backed by small pages, which only makes scattered reads slower.
        if (madvise(start + head, length, MADV_HUGEPAGE) != 0)
            largePagesRefused().store(true, std::memory_order_relaxed);
        return reinterpret_cast<T*>(start + head);
    }

    void deallocate(T* p, std::size_t n) noexcept {
        const std::size_t bytes = n * sizeof(T);
        if (bytes < kLargePage)
            std::allocator<T>().deallocate(p, n);
        else
            munmap(p, rounded(bytes));
    }

    template <class U> bool operator==(const LargeBufferAllocator<U>&) const noexcept { return true; }

private:
    static std::size_t rounded(std::size_t bytes) {
        return (bytes + kLargePage - 1) / kLargePage * kLargePage;
    }
};

} // namespace db
