// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <memory>
#include <new>

#include <sys/mman.h>

namespace db {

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
        void* at = mmap(nullptr, rounded(bytes), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (at == MAP_FAILED)
            throw std::bad_alloc();
        madvise(at, rounded(bytes), MADV_HUGEPAGE);
        return static_cast<T*>(at);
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
