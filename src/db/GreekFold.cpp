// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "db/GreekFold.h"

#include <array>
#include <memory>

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>

namespace db::fold {
namespace {

// Table entry of a combining mark that Greek writing uses: dropped after a Greek letter.
constexpr char16_t kGreekMark = 0xFFFF;

bool isGreekBlock(char32_t c) {
    return (c >= 0x0370 && c <= 0x03FF) || (c >= 0x1F00 && c <= 0x1FFF);
}

bool isGreekMark(char32_t c) {
    switch (c) {
    case 0x0300: // varia
    case 0x0301: // tonos / oxia
    case 0x0308: // dialytika
    case 0x0313: // psili
    case 0x0314: // dasia
    case 0x0342: // perispomeni
    case 0x0343: // koronis
    case 0x0344: // dialytika tonos
    case 0x0345: // ypogegrammeni
        return true;
    default:
        return false;
    }
}

// The folded form of every BMP code point, built once: the per-row work is one lookup per character.
const std::array<char16_t, 0x10000>& bmpTable() {
    // Each code point is case folded; a Greek one is then decomposed and its first unit folded
    // again, so ά (U+03AC) gives α + U+0301 and then α, and ς folds to σ.
    static const std::unique_ptr<std::array<char16_t, 0x10000>> table = [] {
        auto t = std::make_unique<std::array<char16_t, 0x10000>>();
        UErrorCode status = U_ZERO_ERROR;
        const UNormalizer2* nfd = unorm2_getNFDInstance(&status);
        for (char32_t c = 0; c < 0x10000; ++c) {
            char32_t f = char32_t(u_foldCase(UChar32(c), U_FOLD_CASE_DEFAULT));
            if (U_SUCCESS(status) && (isGreekBlock(c) || isGreekBlock(f))) {
                UChar buf[8];
                UErrorCode st = U_ZERO_ERROR;
                const int32_t n = unorm2_getDecomposition(nfd, UChar32(f), buf, 8, &st);
                // A decomposition that fails, overruns the 8-unit buffer or begins with a
                // surrogate leaves the folded value as it was.
                if (U_SUCCESS(st) && n > 0 && !U16_IS_SURROGATE(buf[0]))
                    f = char32_t(u_foldCase(buf[0], U_FOLD_CASE_DEFAULT));
            }
            // Entries are 16 bits wide, so a fold beyond the BMP keeps c; U+FFFF itself becomes
            // U+FFFD, so that 0xFFFF only ever stands for kGreekMark.
            if (f > 0xFFFF || c == 0xFFFF)
                f = c == 0xFFFF ? 0xFFFD : c;
            (*t)[c] = isGreekMark(c) ? kGreekMark : char16_t(f);
        }
        return t;
    }();
    return *table;
}

struct Utf8Source {
    const unsigned char* p;
    const unsigned char* end;

    bool next(char32_t& c) {
        if (p >= end)
            return false;
        const unsigned char b = *p++;
        if (b < 0x80) {
            c = b;
            return true;
        }
        int extra;
        char32_t cp;
        if ((b & 0xE0) == 0xC0) {
            extra = 1;
            cp = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2;
            cp = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3;
            cp = b & 0x07;
        } else {
            // A stray continuation byte, or a lead byte from F8 to FF, reads as U+FFFD and uses up
            // that one byte.
            c = 0xFFFD;
            return true;
        }
        for (int i = 0; i < extra; ++i) {
            // A missing continuation gives U+FFFD without consuming the byte that broke the
            // sequence, so that byte is read again as the start of the next character.
            if (p >= end || (*p & 0xC0) != 0x80) {
                c = 0xFFFD;
                return true;
            }
            // For example, CE B1 gives (0x0E << 6) | 0x31 = 0x3B1, which is α.
            cp = (cp << 6) | (*p++ & 0x3F);
        }
        c = cp > 0x10FFFF ? 0xFFFD : cp;
        return true;
    }
};

struct Utf16Source {
    const QChar* p;
    const QChar* end;

    bool next(char32_t& c) {
        if (p >= end)
            return false;
        const char16_t u = (p++)->unicode();
        // A high surrogate followed by a low one reads as one code point; a lone surrogate of
        // either kind reads as U+FFFD.
        if (QChar::isHighSurrogate(u) && p < end && p->isLowSurrogate())
            c = QChar::surrogateToUcs4(u, (p++)->unicode());
        else
            c = QChar::isSurrogate(u) ? 0xFFFD : u;
        return true;
    }
};

// Reads folded code points from a source, dropping Greek accents that follow a Greek letter.
template <class Source> class FoldedReader {
public:
    explicit FoldedReader(Source source) : m_source(source), m_table(bmpTable()) {}

    bool next(char32_t& out) {
        char32_t c;
        for (;;) {
            // Taken before reading, so it marks the first unit of the character about to be
            // returned.
            const auto start = m_source.p;
            if (!m_source.next(c))
                break;
            // Characters beyond the BMP are only case folded, with no decomposition.
            char32_t f =
                c < 0x10000 ? char32_t(m_table[c]) : char32_t(u_foldCase(UChar32(c), U_FOLD_CASE_DEFAULT));
            // A mark is dropped after a Greek letter, or after marks already dropped there;
            // anywhere else it is kept unfolded, so U+0301 after e stays U+0301.
            if (f == kGreekMark) {
                if (m_prevGreek)
                    continue;
                f = c;
            }
            // Only basic Greek counts as a letter that takes marks; a kept mark sets this false,
            // so a mark after it is kept too.
            m_prevGreek = f >= 0x0370 && f <= 0x03FF;
            m_lastStart = start;
            out = f;
            return true;
        }
        return false;
    }

    // Where the source character of the last code point returned begins.
    auto lastStart() const { return m_lastStart; }

private:
    Source m_source;
    decltype(Source::p) m_lastStart = nullptr;
    const std::array<char16_t, 0x10000>& m_table;
    bool m_prevGreek = false;
};

template <class Source> void appendAll(Source source, std::u32string& out) {
    FoldedReader<Source> reader(source);
    char32_t c;
    while (reader.next(c))
        out.push_back(c);
}

} // namespace

void appendFolded(const unsigned char* utf8, int length, std::u32string& out) {
    appendAll(Utf8Source{utf8, utf8 + length}, out);
}

void appendFolded(QStringView text, std::u32string& out) {
    appendAll(Utf16Source{text.data(), text.data() + text.size()}, out);
}

std::u32string folded(QStringView text) {
    std::u32string out;
    // Each code point uses at least one UTF-16 unit and yields at most one folded code point, so
    // the text's size is an upper bound.
    out.reserve(size_t(text.size()));
    appendFolded(text, out);
    return out;
}

std::u32string folded(QStringView text, std::vector<qsizetype>& starts) {
    std::u32string out;
    out.reserve(size_t(text.size()));
    starts.clear();
    starts.reserve(size_t(text.size()));
    FoldedReader<Utf16Source> reader(Utf16Source{text.data(), text.data() + text.size()});
    char32_t c;
    while (reader.next(c)) {
        out.push_back(c);
        // Dropped marks add no entry: Α, U+0301 and λ give αλ with starts 0 and 2.
        starts.push_back(qsizetype(reader.lastStart() - text.data()));
    }
    return out;
}

int compareFolded(const unsigned char* a, int lengthA, const unsigned char* b, int lengthB) {
    FoldedReader<Utf8Source> ra(Utf8Source{a, a + lengthA});
    FoldedReader<Utf8Source> rb(Utf8Source{b, b + lengthB});
    for (;;) {
        char32_t ca = 0, cb = 0;
        const bool ha = ra.next(ca);
        const bool hb = rb.next(cb);
        // The text that runs out first is the smaller: ha false and hb true give -1, and both
        // finished gives 0.
        if (!ha || !hb)
            return int(ha) - int(hb);
        // Order is by code point, so folded Latin sorts before Greek.
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
}

} // namespace db::fold
