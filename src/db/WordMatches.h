// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStringView>
#include <QtGlobal>

#include <vector>

namespace db {

// A run of a text in UTF-16 positions.
struct TextRange {
    qsizetype start = 0;
    qsizetype length = 0;
    friend bool operator==(const TextRange&, const TextRange&) = default;
};

// Where a search word occurs in a text, matched as the word search's LIKE "*word*" matches: Greek
// case and accents folded, the word's Jet wildcards working. Each occurrence is the shortest run
// from its leftmost start; occurrences do not overlap. A word that is not a valid pattern, or that
// can only match an empty run, occurs nowhere.
std::vector<TextRange> wordMatches(QStringView text, QStringView word);

} // namespace db
