// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "db/Listing.h"

#include "db/Engine.h"
#include "db/JetDialect.h"

#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace db {
namespace {

// Walks a token list from the front. Each match method consumes one token only when both its kind
// and its text fit, and otherwise leaves the position where it was, so a failed try can be
// followed by another try at the same place.
class Reader {
public:
    explicit Reader(std::vector<JetToken> tokens) : m_tokens(std::move(tokens)) {}

    bool atEnd() const { return m_at >= m_tokens.size(); }

    // Keywords compare without case, so "select" matches SELECT. A bracketed Name token never
    // matches a keyword.
    bool word(QStringView text) {
        if (atEnd() || m_tokens[m_at].kind != JetToken::Word ||
            m_tokens[m_at].text.compare(text, Qt::CaseInsensitive) != 0)
            return false;
        ++m_at;
        return true;
    }

    // A name as a bare word or in brackets.
    bool name(QStringView text) {
        if (atEnd())
            return false;
        const JetToken& t = m_tokens[m_at];
        if ((t.kind != JetToken::Word && t.kind != JetToken::Name) ||
            t.text.compare(text, Qt::CaseInsensitive) != 0)
            return false;
        ++m_at;
        return true;
    }

    // Numbers compare exactly as written: "1" matches u"1", but "01" does not.
    bool number(QStringView text) {
        if (atEnd() || m_tokens[m_at].kind != JetToken::Number || m_tokens[m_at].text != text)
            return false;
        ++m_at;
        return true;
    }

    bool symbol(QStringView text) {
        if (atEnd() || m_tokens[m_at].kind != JetToken::Symbol || m_tokens[m_at].text != text)
            return false;
        ++m_at;
        return true;
    }

    // Takes the text token's text into value. value is left untouched when the next token is not a
    // text token.
    bool text(QString& value) {
        if (atEnd() || m_tokens[m_at].kind != JetToken::Text)
            return false;
        value = m_tokens[m_at++].text;
        return true;
    }

private:
    std::vector<JetToken> m_tokens;
    size_t m_at = 0;
};

// The only table and field names a listing may mention. name() compares them without case.
const QString kTable = u"tblMain"_s;
const QString kText = u"perigrafi"_s;
const QString kTitle = u"titlos"_s;
const QString kCategory = u"category"_s;

// Reads the tokens after WHERE into q's filter and values, choosing the form by its first token.
// Returns false when the tokens fit no form, which leaves q partly filled for the caller to
// discard. Tokens after the filter are left for the caller to reject.
bool readFilter(Reader& r, Listing& q) {
    QString value;
    // Only 1=0 is accepted. Any other number, or a 1 followed by anything but = 0, is not a
    // listing.
    if (r.number(u"1")) {
        if (!r.symbol(u"=") || !r.number(u"0"))
            return false;
        q.filter = Listing::Filter::NoJoke;
        return true;
    }
    if (r.name(kTitle)) {
        // The word search: one pattern for the title and the text.
        QString textPattern;
        // Both patterns must be the same text. titlos LIKE 'a' OR perigrafi LIKE 'b' is refused,
        // because the listing keeps a single pattern.
        if (!r.word(u"LIKE") || !r.text(value) || !r.word(u"OR") || !r.name(kText) || !r.word(u"LIKE") ||
            !r.text(textPattern) || textPattern != value)
            return false;
        q.filter = Listing::Filter::TitleOrTextLike;
        q.values << value;
        return true;
    }
    if (r.name(kText)) {
        if (!r.word(u"LIKE") || !r.text(value))
            return false;
        q.filter = Listing::Filter::TextLike;
        q.values << value;
        return true;
    }
    // Otherwise one or more category = 'name' comparisons joined by OR, each name appended in
    // order. For example, category='A' OR category='B' gives values A, B. A first token other than
    // category fails.
    do {
        if (!r.name(kCategory) || !r.symbol(u"=") || !r.text(value))
            return false;
        q.values << value;
    } while (r.word(u"OR"));
    q.filter = Listing::Filter::CategoryIs;
    return true;
}

} // namespace

// Every joke, unfiltered, ordered by category. The other joke factories start from this and change
// only the filter and values.
Listing Listing::jokes() {
    Listing l;
    l.orderByCategory = true;
    return l;
}

Listing Listing::noJoke() {
    Listing l = jokes();
    l.filter = Filter::NoJoke;
    return l;
}

Listing Listing::textLike(const QString& pattern) {
    Listing l = jokes();
    l.filter = Filter::TextLike;
    l.values = {pattern};
    return l;
}

Listing Listing::titleOrTextLike(const QString& pattern) {
    Listing l = textLike(pattern);
    l.filter = Filter::TitleOrTextLike;
    return l;
}

// With no names the CategoryIs loop in where() would add nothing after WHERE, so an empty list
// becomes the 1=0 listing instead.
Listing Listing::categoryIs(const QStringList& names) {
    if (names.isEmpty())
        return noJoke();
    Listing l = jokes();
    l.filter = Filter::CategoryIs;
    l.values = names;
    return l;
}

Listing Listing::categories() {
    Listing l;
    l.select = Select::DistinctCategory;
    l.orderByCategory = true;
    return l;
}

// Keeps the filter and values but drops the ordering. statement() writes no ORDER BY for a count,
// and recognizeListing refuses one, so the count's text reads back as this listing.
Listing Listing::counted() const {
    Listing l = *this;
    l.select = Select::Count;
    l.orderByCategory = false;
    return l;
}

// Each case writes its clause with leading and trailing blanks. The pattern forms read only the
// first value.
QString Listing::where() const {
    // Every value enters through SqlText, so it never changes what the statement does.
    switch (filter) {
    case Filter::None:
        return QString();
    case Filter::NoJoke:
        return u" WHERE 1=0 "_s;
    case Filter::TextLike:
        return u" WHERE  perigrafi LIKE "_s + SqlText(values.value(0)) + u' ';
    case Filter::TitleOrTextLike: {
        const QString pattern = SqlText(values.value(0));
        return u" WHERE  titlos LIKE "_s + pattern + u" OR perigrafi LIKE "_s + pattern + u' ';
    }
    case Filter::CategoryIs:
        break;
    }
    // For CategoryIs the names are joined by OR in their order. For example, values {A, B} give "
    // WHERE " + " category=A " + " OR category=B ", each name passed through SqlText.
    QString where;
    for (const QString& name : values)
        where += (where.isEmpty() ? u" category="_s : u" OR category="_s) + SqlText(name) + u' ';
    return u" WHERE "_s + where;
}

// DistinctCategory ignores filter and orderByCategory and always orders, which is the only form
// recognizeListing accepts for it.
QString Listing::statement() const {
    switch (select) {
    case Select::Count:
        return u"SELECT count(*) FROM  tblMain "_s + where();
    case Select::DistinctCategory:
        return u"SELECT Distinct category FROM tblMain  ORDER BY category "_s;
    case Select::AllFields:
        break;
    }
    return u"SELECT * FROM  tblMain "_s + where() + (orderByCategory ? u" ORDER BY category "_s : QString());
}

// Expects the tokens in a fixed order: SELECT, the columns, FROM tblMain, an optional WHERE, an
// optional ORDER BY category, then the end. Any token out of place gives nullopt.
std::optional<Listing> recognizeListing(const QString& statement) {
    std::vector<JetToken> tokens;
    try {
        tokens = tokenizeJetSql(statement);
    } catch (const EngineError&) {
        return std::nullopt; // the engine reports it as it runs the statement
    }
    // One trailing semicolon is dropped. A second one stays and makes the atEnd check fail.
    if (!tokens.empty() && tokens.back().kind == JetToken::Symbol && tokens.back().text == u";")
        tokens.pop_back();
    Reader r(std::move(tokens));
    Listing q;
    if (!r.word(u"SELECT"))
        return std::nullopt;
    if (r.symbol(u"*")) {
        q.select = Listing::Select::AllFields;
    } else if (r.word(u"count")) {
        if (!r.symbol(u"(") || !r.symbol(u"*") || !r.symbol(u")"))
            return std::nullopt;
        q.select = Listing::Select::Count;
    } else if (r.word(u"DISTINCT")) {
        if (!r.name(kCategory))
            return std::nullopt;
        q.select = Listing::Select::DistinctCategory;
    } else {
        return std::nullopt;
    }
    if (!r.word(u"FROM") || !r.name(kTable))
        return std::nullopt;
    // DISTINCT takes no WHERE. For the other selects, WHERE must be followed by a filter that
    // readFilter accepts.
    if (r.word(u"WHERE") && (q.select == Listing::Select::DistinctCategory || !readFilter(r, q)))
        return std::nullopt;
    if (r.word(u"ORDER")) {
        // A count with an ORDER BY is refused, matching counted(), which never orders.
        if (!r.word(u"BY") || !r.name(kCategory) || q.select == Listing::Select::Count)
            return std::nullopt;
        q.orderByCategory = true;
    }
    // Leftover tokens, such as a second condition joined by AND, mean the statement asks for
    // something else.
    if (!r.atEnd())
        return std::nullopt;
    // DISTINCT category without ORDER BY is refused, since statement() always writes the order for
    // it.
    if (q.select == Listing::Select::DistinctCategory && !q.orderByCategory)
        return std::nullopt;
    return q;
}

} // namespace db
