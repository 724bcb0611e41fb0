// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStringView>

#include <string>
#include <vector>

// Text folding for the dialect's comparisons: case folded on full Unicode, and for Greek also tonos
// and dialytika dropped and final sigma made sigma, so "ΚΑΛΗΜΕΡΑ", "καλημέρα" and "καλημερα" fold
// alike.
namespace db::fold {

// Appends the folded code points of UTF-8 text to out (invalid bytes read as U+FFFD).
void appendFolded(const unsigned char* utf8, int length, std::u32string& out);
// The same for UTF-16 text.
void appendFolded(QStringView text, std::u32string& out);

std::u32string folded(QStringView text);
// The same, with the UTF-16 offset in text at which each folded code point begins.
std::u32string folded(QStringView text, std::vector<qsizetype>& starts);

// Compares two UTF-8 texts by their folded forms, code point by code point: <0, 0 or >0.
int compareFolded(const unsigned char* a, int lengthA, const unsigned char* b, int lengthB);

} // namespace db::fold
