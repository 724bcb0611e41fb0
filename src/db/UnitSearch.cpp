// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "db/UnitSearch.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace db {

size_t findUnits(std::string_view text, std::string_view needle, size_t from) {
    const size_t n = text.size(), m = needle.size();
    // Written as m > n - from so that from + m cannot overflow: with n = 10, from = 8 and m = 3, 3
    // > 2 gives npos.
    if (from > n || m > n - from)
        return std::string_view::npos;
    if (m == 0)
        return from;
    const char* h = text.data();
    const char* s = needle.data();
    size_t i = from;
#if defined(__SSE2__)
    // Sixteen places at once: those whose first and last bytes both match are compared whole.
    const __m128i first = _mm_set1_epi8(s[0]);
    const __m128i last = _mm_set1_epi8(s[m - 1]);
    // The second load reads up to byte i + m - 1 + 15, which must stay inside the text; with n =
    // 40 and m = 4 blocks start at 0 and 16, and the scalar loop finishes from 32.
    for (; i + m - 1 + 16 <= n; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + i + m - 1));
        unsigned mask =
            unsigned(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, last))));
        while (mask != 0) {
            // The lowest set bit is the leftmost candidate, so the earliest occurrence in the
            // block is returned first.
            const size_t at = i + size_t(__builtin_ctz(mask));
            // First and last bytes already match, so only the m - 2 bytes between are compared,
            // and none when m is 2 or less.
            if (m <= 2 || std::memcmp(h + at + 1, s + 1, m - 2) == 0)
                return at;
            mask &= mask - 1;
        }
    }
#endif
    // This loop takes the tail left by the wide loop, or the whole text when SSE2 is absent.
    for (; i + m <= n; ++i)
        if (h[i] == s[0] && std::memcmp(h + i, s, m) == 0)
            return i;
    return std::string_view::npos;
}

} // namespace db
