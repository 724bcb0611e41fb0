// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "db/Scramble.h"

#include "db/Engine.h"

#include <array>

#include <unicode/ucnv.h>

using namespace Qt::Literals::StringLiterals;

namespace db {
namespace {

// Character of each code of the page; 0 where the page has none.
const std::array<char16_t, 256>& codePage() {
    // Built once, on first use, by asking ICU to decode each single byte with the stop callback,
    // so a byte the page leaves unassigned fails and its slot stays 0. The converter is reset
    // after each byte so no state carries over. If the converter cannot be opened, the loop never
    // runs and every slot stays 0.
    static const std::array<char16_t, 256> table = [] {
        std::array<char16_t, 256> t{};
        UErrorCode status = U_ZERO_ERROR;
        UConverter* cnv = ucnv_open("windows-1253", &status);
        for (int code = 0; code < 256 && U_SUCCESS(status); ++code) {
            const char byte = char(code);
            UChar out[4];
            UErrorCode st = U_ZERO_ERROR;
            ucnv_setToUCallBack(cnv, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &st);
            const int32_t n = ucnv_toUChars(cnv, out, 4, &byte, 1, &st);
            if (U_SUCCESS(st) && n == 1)
                t[size_t(code)] = out[0];
            ucnv_reset(cnv);
        }
        if (cnv)
            ucnv_close(cnv);
        return t;
    }();
    return table;
}

// A reverse lookup by linear search of the table. The null character maps to code 0 directly,
// because unassigned slots also hold 0 and would otherwise match. -1 means the character has no
// code in the page.
int codeOf(QChar c) {
    if (c.unicode() == 0)
        return 0;
    const auto& page = codePage();
    for (int code = 1; code < 256; ++code)
        if (page[size_t(code)] == c.unicode())
            return code;
    return -1;
}

// Moves each character through code space. For example, with shift 3 the character at code 100
// becomes the character at code 103, and decoding with -3 brings it back.
QString shifted(const QString& text, int shift) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const int code = codeOf(c);
        const int moved = code + shift;
        // Refused when the character has no code, when the moved code leaves 0..255, or when it
        // lands on an unassigned slot. A moved code of exactly 0 is let through.
        if (code < 0 || moved < 0 || moved > 255 || (moved != 0 && codePage()[size_t(moved)] == 0))
            throw EngineError(errc::InvalidCall,
                              u"Invalid procedure call or argument: the character '%1' "
                              u"cannot be %2."_s.arg(c, shift > 0 ? u"scrambled"_s : u"decoded"_s));
        out += QChar(codePage()[size_t(moved)]);
    }
    return out;
}

} // namespace

// scramble moves codes up by PasswordShift and unscramble moves them down by the same amount,
// using the same table both ways.
QString scramble(const QString& clear) {
    return shifted(clear, PasswordShift);
}

QString unscramble(const QString& stored) {
    return shifted(stored, -PasswordShift);
}

} // namespace db
