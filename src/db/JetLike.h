#pragma once

#include <QStringView>

#include <string>
#include <vector>

namespace db {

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
    bool matches(QStringView text) const;

    // Where the pattern occurs inside a folded text, as [begin, end) positions: leftmost first,
    // each as short as it can be, none overlapping. A text holds an occurrence exactly when it
    // matches "*" + pattern + "*". A pattern that matches only an empty run (empty, or "*" alone)
    // occurs nowhere.
    std::vector<std::pair<size_t, size_t>> occurrences(const std::u32string& foldedText) const;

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
    };
    struct Segment {
        std::vector<Element> elements;
        std::u32string literal; // the whole segment when every element is a literal
        bool allLiteral = true;
        size_t size() const { return elements.size(); }
        bool matchesAt(const std::u32string& text, size_t pos) const;
        size_t find(const std::u32string& text, size_t from, size_t last) const;
    };
    std::vector<Segment> m_segments; // separated by "*"
};

} // namespace db
