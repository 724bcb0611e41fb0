// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "db/JetLike.h"

#include "db/Engine.h"
#include "db/GreekFold.h"
#include "db/UnitSearch.h"

#include <algorithm>

#include <unicode/uchar.h>

using namespace Qt::Literals::StringLiterals;

namespace db {

// Each element tests one folded character. A List tries its ranges in order: the first range
// holding c gives !negated, and none gives negated. So "[!a-c]" refuses 'b' and accepts 'x'.
bool JetPattern::Element::accepts(char32_t c) const {
    switch (kind) {
    case Literal:
        return c == ch;
    case AnyChar:
        return true;
    case Digit:
        return u_isdigit(UChar32(c));
    case List:
        for (const Range& r : ranges)
            if (c >= r.lo && c <= r.hi)
                return !negated;
        return negated;
    }
    return false;
}

// This equality lets extends compare two parts element by element. Elements other than Literal are
// built with ch 0, so comparing ch never separates two AnyChar or two Digit elements.
bool JetPattern::Element::operator==(const Element& other) const {
    if (kind != other.kind || ch != other.ch || negated != other.negated ||
        ranges.size() != other.ranges.size())
        return false;
    for (size_t i = 0; i < ranges.size(); ++i)
        if (ranges[i].lo != other.ranges[i].lo || ranges[i].hi != other.ranges[i].hi)
            return false;
    return true;
}

namespace {

// std::u32string_view::npos and std::u32string::npos are both size_t(-1), so this one value marks
// "not found" for both text kinds here.
constexpr size_t kNowhere = std::u32string_view::npos;

// The anchor run as the text holds its characters: the run itself for a wide text, its bytes for a
// coded one; nullopt when the text's code has no byte for one of them (no text of that code holds it).
std::optional<std::u32string_view> runIn(std::u32string_view, const JetPatternRuns& runs) {
    // A wide text holds the anchor run exactly as the pattern does.
    return runs.wide;
}

// For a coded text, each run character is mapped through the text's own code. If one character has
// no byte, the run cannot appear in the text, and Segment::find gives up without scanning.
std::optional<std::string> runIn(const CodedText& text, const JetPatternRuns& runs) {
    std::string coded;
    coded.reserve(runs.wide.size());
    for (const char32_t c : runs.wide) {
        const std::optional<char> byte = text.code->code(c);
        if (!byte)
            return std::nullopt;
        coded.push_back(*byte);
    }
    return coded;
}

// These two findRun overloads let Segment::find be written once for both text kinds.
size_t findRun(std::u32string_view text, std::u32string_view run, size_t from) {
    return text.find(run, from);
}

size_t findRun(const CodedText& text, std::string_view run, size_t from) {
    return findUnits(text.units, run, from);
}

} // namespace

// The anchor is the longest run of literal elements. A tie keeps the earliest run, because the
// comparison is strict. For "ab?cde", "ab" (length 2) loses to "cde" (length 3), so anchorAt is 3.
// A segment without literals gets an empty run and is tested at every position.
void JetPattern::Segment::prepare() {
    size_t bestAt = 0, bestLength = 0;
    for (size_t i = 0; i < elements.size();) {
        if (elements[i].kind != Element::Literal) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < elements.size() && elements[j].kind == Element::Literal)
            ++j;
        if (j - i > bestLength) {
            bestAt = i;
            bestLength = j - i;
        }
        i = j;
    }
    anchorAt = bestAt;
    runs.wide.clear();
    for (size_t i = bestAt; i < bestAt + bestLength; ++i)
        runs.wide.push_back(elements[i].ch);
}

// Precondition: pos + size() must not exceed the text's length. The callers in this file check
// this before each call.
template <class Text> bool JetPattern::Segment::matchesAt(const Text& text, size_t pos) const {
    for (size_t i = 0; i < elements.size(); ++i)
        if (!elements[i].accepts(char32_t(text[pos + i])))
            return false;
    return true;
}

// Leftmost position in [from, last] where the segment matches, or npos.
template <class Text> size_t JetPattern::Segment::find(const Text& text, size_t from, size_t last) const {
    constexpr size_t npos = kNowhere;
    // Without an anchor, every start from "from" to "last" is tried in turn.
    if (runs.wide.empty()) {
        for (size_t pos = from; pos <= last; ++pos)
            if (matchesAt(text, pos))
                return pos;
        return npos;
    }
    // The anchor run is searched for; each of its places is a candidate for the whole segment.
    const auto run = runIn(text, runs);
    if (!run)
        return npos;
    // The anchor lies anchorAt elements into the segment, so the search starts that far in.
    // Because hit is never below from + anchorAt, hit - anchorAt cannot wrap. Example: segment
    // "?ab" has anchorAt 1. In "xxab" from 0, "ab" is found at 2, the segment is tested at 1, and
    // 1 is returned.
    for (size_t search = from + anchorAt;;) {
        const size_t hit = findRun(text, *run, search);
        if (hit == npos || hit - anchorAt > last)
            return npos;
        const size_t pos = hit - anchorAt;
        // If the segment is all literal, a hit of the anchor is already a whole match. Otherwise a
        // failed check resumes one character past the hit.
        if (runs.wide.size() == elements.size() || matchesAt(text, pos))
            return pos;
        search = hit + 1;
    }
}

// The constructor starts with one segment and opens another at each "*". So "a*b" gives "a" and
// "b", and "*a*" gives "", "a" and "". An escape that is the pattern's last character keeps its
// ordinary meaning.
JetPattern::JetPattern(const std::u32string& p, char32_t escape) {
    m_segments.emplace_back();
    auto add = [this](Element e) { m_segments.back().elements.push_back(std::move(e)); };
    for (size_t i = 0; i < p.size(); ++i) {
        const char32_t c = p[i];
        if (escape && c == escape && i + 1 < p.size()) {
            add({Element::Literal, p[++i]});
        } else if (c == U'*') {
            m_segments.emplace_back();
        } else if (c == U'?') {
            add({Element::AnyChar});
        } else if (c == U'#') {
            add({Element::Digit});
        } else if (c == U'[') {
            // A list ends at the first "]" after its "[", so "]" can never be a list member.
            const size_t close = p.find(U']', i + 1);
            if (close == std::u32string::npos)
                throw EngineError(errc::InvalidPattern, u"Invalid pattern string"_s);
            Element e{Element::List};
            size_t j = i + 1;
            // "!" negates only when more follows before the "]". So "[!]" is a list that holds
            // "!".
            if (j < close && p[j] == U'!' && close > j + 1) {
                e.negated = true;
                ++j;
            }
            for (; j < close; ++j) {
                // A range needs a character after the "-". So "[a-]" holds 'a' and '-', and
                // "[z-a]" is stored as a to z.
                if (j + 2 < close && p[j + 1] == U'-') {
                    e.ranges.push_back({std::min(p[j], p[j + 2]), std::max(p[j], p[j + 2])});
                    j += 2;
                } else {
                    e.ranges.push_back({p[j], p[j]});
                }
            }
            i = close;
            // An empty "[]" adds no element, so "a[]b" matches "ab".
            if (!e.ranges.empty() || e.negated)
                add(std::move(e)); // "[]" stands for nothing
        } else {
            add({Element::Literal, c});
        }
    }
    // Anchors are chosen only after parsing, because a segment's elements are known only then.
    for (Segment& s : m_segments)
        s.prepare();
}

JetPattern JetPattern::fromText(QStringView pattern) {
    return JetPattern(fold::folded(pattern));
}

// This uses the same scan as the constructor: each "[" jumps to its "]". Patterns from fromText
// use no escape.
bool JetPattern::isComplete(QStringView pattern) {
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != u'[')
            continue;
        const qsizetype close = pattern.indexOf(u']', i + 1);
        if (close < 0)
            return false;
        i = close;
    }
    return true;
}

bool JetPattern::matches(QStringView text) const {
    return matches(fold::folded(text));
}

bool JetPattern::matches(const std::u32string& text) const {
    return matchesIn(std::u32string_view(text));
}

bool JetPattern::matches(std::u32string_view text) const {
    return matchesIn(text);
}

bool JetPattern::matches(CodedText text) const {
    return matchesIn(text);
}

// With no "*", the text must be exactly the segment's length. Otherwise the first segment is
// pinned to the start and the last to the end, and each middle segment takes its leftmost place in
// between. Leftmost leaves the most room for what follows. For "a*b*c" on "axbyc", "b" is searched
// in [1, 3] and found at 2.
template <class Text> bool JetPattern::matchesIn(const Text& text) const {
    const size_t n = text.size();
    const Segment& first = m_segments.front();
    if (m_segments.size() == 1)
        return n == first.size() && first.matchesAt(text, 0);
    const Segment& last = m_segments.back();
    // This length check keeps the first and last segments from sharing characters, so "a*a" fails
    // on "a".
    if (n < first.size() + last.size() || !first.matchesAt(text, 0) || !last.matchesAt(text, n - last.size()))
        return false;
    size_t pos = first.size();
    const size_t end = n - last.size();
    for (size_t k = 1; k + 1 < m_segments.size(); ++k) {
        const Segment& s = m_segments[k];
        // Empty middle segments come from "**" and match anywhere.
        if (s.size() == 0)
            continue;
        // This check also keeps end - s.size() from wrapping below zero.
        if (pos + s.size() > end)
            return false;
        const size_t at = s.find(text, pos, end - s.size());
        if (at == kNowhere)
            return false;
        pos = at + s.size();
    }
    return true;
}

bool JetPattern::isInner() const {
    return m_segments.size() == 3 && m_segments[0].size() == 0 && m_segments[2].size() == 0 &&
           m_segments[1].size() > 0;
}

template <class Text> size_t JetPattern::innerPlaceIn(const Text& text, size_t from) const {
    const Segment& part = m_segments[1];
    // These checks run before text.size() - part.size() is computed, so neither subtraction wraps.
    if (from > text.size() || part.size() > text.size() - from)
        return kNowhere;
    return part.find(text, from, text.size() - part.size());
}

size_t JetPattern::innerPlace(CodedText text, size_t from) const {
    return innerPlaceIn(text, from);
}

size_t JetPattern::innerPlace(std::u32string_view text, size_t from) const {
    return innerPlaceIn(text, from);
}

// For example, "*ab*" extends "*a*", but "*ba*" does not.
bool JetPattern::extends(const JetPattern& earlier) const {
    if (!isInner() || !earlier.isInner())
        return false;
    const std::vector<Element>& mine = m_segments[1].elements;
    const std::vector<Element>& theirs = earlier.m_segments[1].elements;
    return theirs.size() <= mine.size() && std::equal(theirs.begin(), theirs.end(), mine.begin());
}

std::vector<std::pair<size_t, size_t>> JetPattern::occurrences(const std::u32string& text) const {
    // Inside an occurrence, a "*" at either end stands for nothing, and "**" for "*".
    std::vector<const Segment*> parts;
    for (const Segment& s : m_segments)
        if (s.size() > 0)
            parts.push_back(&s);
    std::vector<std::pair<size_t, size_t>> found;
    // Without parts, for example "" or "*", the pattern has no occurrences.
    if (parts.empty())
        return found;
    const size_t n = text.size();
    size_t from = 0;
    for (;;) {
        // Each part at its leftmost place after the one before gives the shortest occurrence from
        // the first part's leftmost place; when the rest does not fit there, it fits nowhere later.
        size_t begin = std::u32string::npos;
        size_t pos = from;
        for (const Segment* s : parts) {
            // When a part no longer fits or is not found, no later occurrence exists, so the whole
            // list is returned at once.
            if (pos + s->size() > n)
                return found;
            const size_t at = s->find(std::u32string_view(text), pos, n - s->size());
            if (at == std::u32string::npos)
                return found;
            if (begin == std::u32string::npos)
                begin = at;
            pos = at + s->size();
        }
        found.emplace_back(begin, pos);
        // The next occurrence is looked for from this one's end, which keeps occurrences from
        // overlapping. For "a*b" on "aXbab" this gives (0,3) and then (3,5).
        from = pos;
    }
}

} // namespace db
