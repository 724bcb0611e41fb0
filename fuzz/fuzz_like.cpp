// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The LIKE matcher: pattern and text from the input ("pattern NUL text"). For patterns of the plain
// wildcards (*, ?, #) the answer is checked against a straightforward matcher written here; for every
// pattern, the text kept in a collection's one-byte code must match as the text kept wide does.
#include "FuzzInput.h"
#include "db/Engine.h"
#include "db/FoldedCode.h"
#include "db/GreekFold.h"
#include "db/JetLike.h"

#include <QString>

#include <cstdlib>
#include <string>
#include <vector>

#include <unicode/uchar.h>

namespace {

// Dynamic programming over pattern and text positions: quadratic, obviously right.
bool referenceMatch(const std::u32string& pattern, const std::u32string& text) {
    std::vector<char> row(text.size() + 1, 0), next(text.size() + 1, 0);
    row[0] = 1; // the empty pattern matches the empty text
    for (const char32_t p : pattern) {
        std::fill(next.begin(), next.end(), 0);
        if (p == U'*') {
            char reached = 0;
            for (size_t j = 0; j <= text.size(); ++j) {
                reached = reached || row[j];
                next[j] = reached;
            }
        } else {
            for (size_t j = 1; j <= text.size(); ++j) {
                const char32_t c = text[j - 1];
                const bool accepts = p == U'?' || (p == U'#' ? u_isdigit(UChar32(c)) != 0 : c == p);
                next[j] = row[j - 1] && accepts;
            }
        }
        row.swap(next);
    }
    return row[text.size()] != 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 2048)
        return 0;
    const QList<QByteArray> parts = fuzzinput::fields(data, size, 2);
    const QString pattern = QString::fromUtf8(parts[0]);
    const QString text = QString::fromUtf8(parts[1]);
    const std::u32string foldedPattern = db::fold::folded(pattern);
    const std::u32string foldedText = db::fold::folded(text);
    try {
        const db::JetPattern compiled(foldedPattern);
        const bool matched = compiled.matches(foldedText);
        db::FoldedCode code;
        std::string units;
        if (code.appendCoded(foldedText, units)) {
            const db::CodedText coded{units, &code};
            if (compiled.matches(coded) != matched)
                std::abort();
            if (compiled.isInner() &&
                compiled.innerPlace(coded, 0) != compiled.innerPlace(std::u32string_view(foldedText), 0))
                std::abort();
        }
        if (foldedPattern.find(U'[') == std::u32string::npos &&
            matched != referenceMatch(foldedPattern, foldedText))
            std::abort();
    } catch (const db::EngineError&) {
        // Only a list that is never closed is refused.
        if (foldedPattern.find(U'[') == std::u32string::npos)
            std::abort();
    }
    return 0;
}
