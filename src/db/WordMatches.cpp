// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "db/WordMatches.h"

#include "db/Engine.h"
#include "db/GreekFold.h"
#include "db/JetLike.h"

namespace db {

std::vector<TextRange> wordMatches(QStringView text, QStringView word) {
    std::vector<TextRange> ranges;
    if (word.isEmpty() || text.isEmpty())
        return ranges;
    try {
        const JetPattern pattern = JetPattern::fromText(word);
        std::vector<qsizetype> starts;
        const std::u32string folded = fold::folded(text, starts);
        for (const auto& [begin, end] : pattern.occurrences(folded)) {
            // A folded character ends where the next begins: accents dropped after the last
            // matched letter belong to the occurrence.
            const qsizetype from = starts[begin];
            const qsizetype to = end < starts.size() ? starts[end] : text.size();
            ranges.push_back({from, to - from});
        }
    } catch (const EngineError&) {
        // The search could not run such a word either; there is nothing to show.
    }
    return ranges;
}

} // namespace db
