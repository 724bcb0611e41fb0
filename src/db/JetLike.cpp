#include "db/JetLike.h"

#include "db/Engine.h"
#include "db/GreekFold.h"

#include <unicode/uchar.h>

using namespace Qt::Literals::StringLiterals;

namespace db {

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

bool JetPattern::Segment::matchesAt(const std::u32string& text, size_t pos) const {
    if (allLiteral)
        return text.compare(pos, literal.size(), literal) == 0;
    for (size_t i = 0; i < elements.size(); ++i)
        if (!elements[i].accepts(text[pos + i]))
            return false;
    return true;
}

// Leftmost position in [from, last] where the segment matches, or npos.
size_t JetPattern::Segment::find(const std::u32string& text, size_t from, size_t last) const {
    if (allLiteral && !literal.empty()) {
        const size_t at = text.find(literal, from);
        return at != std::u32string::npos && at <= last ? at : std::u32string::npos;
    }
    for (size_t pos = from; pos <= last; ++pos)
        if (matchesAt(text, pos))
            return pos;
    return std::u32string::npos;
}

JetPattern::JetPattern(const std::u32string& p, char32_t escape) {
    m_segments.emplace_back();
    auto add = [this](Element e) {
        Segment& s = m_segments.back();
        if (e.kind == Element::Literal)
            s.literal.push_back(e.ch);
        else
            s.allLiteral = false;
        s.elements.push_back(std::move(e));
    };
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
            const size_t close = p.find(U']', i + 1);
            if (close == std::u32string::npos)
                throw EngineError(errc::InvalidPattern, u"Invalid pattern string"_s);
            Element e{Element::List};
            size_t j = i + 1;
            if (j < close && p[j] == U'!' && close > j + 1) {
                e.negated = true;
                ++j;
            }
            for (; j < close; ++j) {
                if (j + 2 < close && p[j + 1] == U'-') {
                    e.ranges.push_back({std::min(p[j], p[j + 2]), std::max(p[j], p[j + 2])});
                    j += 2;
                } else {
                    e.ranges.push_back({p[j], p[j]});
                }
            }
            i = close;
            if (!e.ranges.empty() || e.negated)
                add(std::move(e)); // "[]" stands for nothing
        } else {
            add({Element::Literal, c});
        }
    }
}

JetPattern JetPattern::fromText(QStringView pattern) {
    return JetPattern(fold::folded(pattern));
}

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
    const size_t n = text.size();
    const Segment& first = m_segments.front();
    if (m_segments.size() == 1)
        return n == first.size() && first.matchesAt(text, 0);
    const Segment& last = m_segments.back();
    if (n < first.size() + last.size() || !first.matchesAt(text, 0) || !last.matchesAt(text, n - last.size()))
        return false;
    size_t pos = first.size();
    const size_t end = n - last.size();
    for (size_t k = 1; k + 1 < m_segments.size(); ++k) {
        const Segment& s = m_segments[k];
        if (s.size() == 0)
            continue;
        if (pos + s.size() > end)
            return false;
        const size_t at = s.find(text, pos, end - s.size());
        if (at == std::u32string::npos)
            return false;
        pos = at + s.size();
    }
    return true;
}

std::vector<std::pair<size_t, size_t>> JetPattern::occurrences(const std::u32string& text) const {
    // Inside an occurrence, a "*" at either end stands for nothing, and "**" for "*".
    std::vector<const Segment*> parts;
    for (const Segment& s : m_segments)
        if (s.size() > 0)
            parts.push_back(&s);
    std::vector<std::pair<size_t, size_t>> found;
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
            if (pos + s->size() > n)
                return found;
            const size_t at = s->find(text, pos, n - s->size());
            if (at == std::u32string::npos)
                return found;
            if (begin == std::u32string::npos)
                begin = at;
            pos = at + s->size();
        }
        found.emplace_back(begin, pos);
        from = pos;
    }
}

} // namespace db
