// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "db/FoldedCode.h"

#include <QStringView>

#include <string>
#include <string_view>
#include <vector>

namespace db {

// A run of literal characters of a pattern.
struct JetPatternRuns {
    std::u32string wide;
};

// A LIKE pattern in the Jet dialect, compiled once per statement: "*" any run, "?" any character,
// "#" a digit, "[abc]", "[a-z]" and "[!abc]" one character of (or not of) a list. Pattern and text
// are compared folded (see GreekFold.h).
class JetPattern {
public:
    // escape, when not 0, makes the next pattern character literal. Raises EngineError for a list
    // that is never closed.
    explicit JetPattern(const std::u32string& foldedPattern, char32_t escape = 0);
    static JetPattern fromText(QStringView pattern);
    // False for a pattern the constructor refuses: a "[" list that is never closed.
    static bool isComplete(QStringView pattern);

    // text is already folded.
    bool matches(const std::u32string& foldedText) const;
    bool matches(std::u32string_view foldedText) const;
    bool matches(CodedText foldedText) const;
    bool matches(QStringView text) const;

    // Where the pattern occurs inside a folded text, as [begin, end) positions: leftmost first,
    // each as short as it can be, none overlapping. A text holds an occurrence exactly when it
    // matches "*" + pattern + "*". A pattern that matches only an empty run (empty, or "*" alone)
    // occurs nowhere.
    std::vector<std::pair<size_t, size_t>> occurrences(const std::u32string& foldedText) const;

    // Whether the pattern is "*" + part + "*" with a part that is not empty: what the word search
    // asks for. Such a pattern matches a text exactly where its part is found in it.
    bool isInner() const;
    // For an inner pattern, the leftmost place at or after from where its part matches the folded
    // text; npos when there is none.
    size_t innerPlace(CodedText foldedText, size_t from) const;
    size_t innerPlace(std::u32string_view foldedText, size_t from) const;
    // Whether both patterns are inner and the earlier's part is the start of this one's, element by
    // element: wherever this part matches, the earlier one does too, so this one's leftmost place
    // is never before the earlier's.
    bool extends(const JetPattern& earlier) const;

private:
    struct Range {
        char32_t lo, hi;
    };
    struct Element {
        enum Kind { Literal, AnyChar, Digit, List };
        Element(Kind k, char32_t c = 0) : kind(k), ch(c) {}
        Kind kind;
        char32_t ch;
        bool negated = false;
        std::vector<Range> ranges;
        bool accepts(char32_t c) const;
        bool operator==(const Element& other) const;
    };
    struct Segment {
        std::vector<Element> elements;
        // The longest run of literal elements, searched for first.
        size_t anchorAt = 0;
        JetPatternRuns runs;
        size_t size() const { return elements.size(); }
        void prepare();
        // Text: a std::u32string_view or a CodedText.
        template <class Text> bool matchesAt(const Text& text, size_t pos) const;
        template <class Text> size_t find(const Text& text, size_t from, size_t last) const;
    };
    template <class Text> bool matchesIn(const Text& text) const;
    template <class Text> size_t innerPlaceIn(const Text& text, size_t from) const;
    std::vector<Segment> m_segments; // separated by "*"
};

} // namespace db
