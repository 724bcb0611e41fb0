// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "db/FoldedCode.h"

namespace db {

namespace {
constexpr int kRoom = 128; // the bytes 0x80..0xFF
}

// A 0 in m_bmp means no code; it is never a real one, since given bytes start at 0x80.
FoldedCode::FoldedCode() : m_bmp(0x10000, 0) {
    for (char32_t c = 0; c < 0x80; ++c)
        m_characters[c] = c;
}

std::optional<char> FoldedCode::codeGiving(char32_t c) {
    if (const std::optional<char> known = code(c))
        return known;
    // Characters above U+FFFF never get a code, and the 129th new character finds no room.
    if (c > 0xFFFF || m_given == kRoom)
        return std::nullopt;
    const auto byte = static_cast<unsigned char>(0x80 + m_given++);
    m_bmp[c] = byte;
    m_characters[byte] = c;
    return char(byte);
}

} // namespace db
