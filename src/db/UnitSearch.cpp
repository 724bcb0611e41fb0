// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "db/UnitSearch.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace db {

namespace {

bool sameUnits(const char16_t* a, const char16_t* b, size_t n) {
    return std::memcmp(a, b, n * sizeof(char16_t)) == 0;
}

} // namespace

size_t findUnits(std::u16string_view text, std::u16string_view needle, size_t from) {
    const size_t n = text.size(), m = needle.size();
    if (from > n || m > n - from)
        return std::u16string_view::npos;
    if (m == 0)
        return from;
    const char16_t* h = text.data();
    const char16_t* s = needle.data();
    size_t i = from;
#if defined(__SSE2__)
    // Eight places at once: those whose first and last units both match are compared whole.
    const __m128i first = _mm_set1_epi16(short(s[0]));
    const __m128i last = _mm_set1_epi16(short(s[m - 1]));
    for (; i + m - 1 + 8 <= n; i += 8) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + i + m - 1));
        unsigned mask =
            unsigned(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi16(a, first), _mm_cmpeq_epi16(b, last))));
        while (mask != 0) {
            const unsigned byte = unsigned(__builtin_ctz(mask));
            const size_t at = i + byte / 2;
            if (m <= 2 || sameUnits(h + at + 1, s + 1, m - 2))
                return at;
            mask &= ~(3u << byte);
        }
    }
#endif
    for (; i + m <= n; ++i)
        if (h[i] == s[0] && sameUnits(h + i, s, m))
            return i;
    return std::u16string_view::npos;
}

} // namespace db
