// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace db {

// A one-byte code for the folded characters of one collection: ASCII as itself, and the first 128
// other characters met given the bytes 0x80..0xFF in the order met. A Greek collection's folded texts
// use a few dozen characters beyond ASCII, so every text fits, in half the memory UTF-16 would take;
// a text with a character that finds no room is kept wide by its owner instead. Codes are given by
// one thread while the texts are folded; once that is done the code is only read.
class FoldedCode {
public:
    FoldedCode();

    // Appends the code of every character of folded to out; false (out then holds a part) when one
    // of them has no code and there is no room left to give it one.
    template <class Out> bool appendCoded(std::u32string_view folded, Out& out) {
        for (const char32_t c : folded) {
            const std::optional<char> byte = codeGiving(c);
            if (!byte)
                return false;
            out.push_back(*byte);
        }
        return true;
    }
    // The code of c; nullopt when c has none, so that no coded text holds it.
    std::optional<char> code(char32_t c) const {
        if (c < 0x80)
            return char(c);
        if (c > 0xFFFF || m_bmp[c] == 0)
            return std::nullopt;
        return char(m_bmp[c]);
    }
    char32_t character(char byte) const { return m_characters[static_cast<unsigned char>(byte)]; }

private:
    std::optional<char> codeGiving(char32_t c);

    std::vector<unsigned char> m_bmp; // per BMP character beyond ASCII: its byte, 0 for none
    std::array<char32_t, 256> m_characters{};
    int m_given = 0;
};

// A folded text held in a collection's code, read a character at a time as the patterns read texts.
struct CodedText {
    std::string_view units;
    const FoldedCode* code = nullptr;
    size_t size() const { return units.size(); }
    char32_t operator[](size_t i) const { return code->character(units[i]); }
};

} // namespace db
