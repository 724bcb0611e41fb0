// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "db/JetDialect.h"

#include "db/Engine.h"

#include <QHash>

#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace db {
namespace {

using Token = JetToken;

// Every error here carries SyntaxError (3075) and quotes the trimmed statement.
[[noreturn]] void syntaxError(const QString& statement, const QString& why) {
    throw EngineError(errc::SyntaxError,
                      u"Syntax error (%1) in query expression '%2'."_s.arg(why, statement.trimmed()));
}

bool isBlank(QChar c) {
    // Only these four count as blanks; any other space character, a non-breaking space among them,
    // falls through to the invalid character error.
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

bool isWordStart(QChar c) {
    // QChar::isLetter takes any Unicode letter, so Greek names tokenize as words.
    return c.isLetter() || c == u'_';
}

bool isWordPart(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}

bool isAsciiDigit(QChar c) {
    // Only ASCII digits start a number, though other digits can still be part of a word.
    return c >= u'0' && c <= u'9';
}

} // namespace

std::vector<JetToken> tokenizeJetSql(const QString& s) {
    std::vector<Token> tokens;
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = s.at(i);
        if (isBlank(c)) {
            ++i;
        } else if (c == u'"' || c == u'\'') {
            QString value;
            qsizetype j = i + 1;
            for (;;) {
                if (j >= n)
                    syntaxError(s, u"missing closing quote"_s);
                if (s.at(j) == c) {
                    if (j + 1 < n && s.at(j + 1) == c) {
                        value += c;
                        j += 2;
                        continue;
                    }
                    break;
                }
                value += s.at(j++);
            }
            tokens.push_back({Token::Text, value});
            i = j + 1;
        } else if (c == u'[') {
            // A bracketed name runs to the first ], with no escape, so it can never hold ]; a name
            // of blanks only raises.
            const qsizetype close = s.indexOf(u']', i + 1);
            if (close < 0)
                syntaxError(s, u"missing closing bracket"_s);
            const QString name = s.mid(i + 1, close - i - 1);
            if (name.trimmed().isEmpty())
                syntaxError(s, u"empty name"_s);
            tokens.push_back({Token::Name, name});
            i = close + 1;
        } else if (isAsciiDigit(c) || (c == u'.' && i + 1 < n && isAsciiDigit(s.at(i + 1)))) {
            qsizetype j = i;
            while (j < n && isAsciiDigit(s.at(j)))
                ++j;
            if (j < n && s.at(j) == u'.') {
                ++j;
                while (j < n && isAsciiDigit(s.at(j)))
                    ++j;
            }
            if (j < n && (s.at(j) == u'e' || s.at(j) == u'E')) {
                qsizetype k = j + 1;
                if (k < n && (s.at(k) == u'+' || s.at(k) == u'-'))
                    ++k;
                if (k < n && isAsciiDigit(s.at(k))) {
                    j = k;
                    while (j < n && isAsciiDigit(s.at(j)))
                        ++j;
                }
            }
            if (j < n && isWordPart(s.at(j)))
                syntaxError(s, u"bad number"_s);
            tokens.push_back({Token::Number, s.mid(i, j - i)});
            i = j;
        } else if (isWordStart(c)) {
            qsizetype j = i;
            while (j < n && isWordPart(s.at(j)))
                ++j;
            tokens.push_back({Token::Word, s.mid(i, j - i)});
            i = j;
        } else {
            // Two-character operators are tried first, so <= is not read as < then =; a character
            // outside both sets, such as ! or %, raises.
            static const QStringList twoChar{u"<="_s, u">="_s, u"<>"_s};
            const QString two = s.mid(i, 2);
            if (twoChar.contains(two)) {
                tokens.push_back({Token::Symbol, two});
                i += 2;
            } else if (QStringView(u"=<>(),*+-/&.;").contains(c)) {
                tokens.push_back({Token::Symbol, QString(c)});
                ++i;
            } else {
                syntaxError(s, u"invalid character '%1'"_s.arg(c));
            }
        }
    }
    return tokens;
}

namespace {

const QHash<QString, QByteArray>& keywords() {
    // Values are the SQLite spellings: DISTINCTROW becomes DISTINCT, TRUE and FALSE become -1 and
    // 0, and MOD becomes %.
    static const QHash<QString, QByteArray> map{
        {u"SELECT"_s, "SELECT"},
        {u"DISTINCT"_s, "DISTINCT"},
        {u"DISTINCTROW"_s, "DISTINCT"},
        {u"ALL"_s, "ALL"},
        {u"FROM"_s, "FROM"},
        {u"WHERE"_s, "WHERE"},
        {u"AND"_s, "AND"},
        {u"OR"_s, "OR"},
        {u"NOT"_s, "NOT"},
        {u"LIKE"_s, "LIKE"},
        {u"ORDER"_s, "ORDER"},
        {u"BY"_s, "BY"},
        {u"ASC"_s, "ASC"},
        {u"DESC"_s, "DESC"},
        {u"AS"_s, "AS"},
        {u"IS"_s, "IS"},
        {u"NULL"_s, "NULL"},
        {u"IN"_s, "IN"},
        {u"BETWEEN"_s, "BETWEEN"},
        {u"GROUP"_s, "GROUP"},
        {u"HAVING"_s, "HAVING"},
        {u"INNER"_s, "INNER"},
        {u"LEFT"_s, "LEFT"},
        {u"RIGHT"_s, "RIGHT"},
        {u"OUTER"_s, "OUTER"},
        {u"JOIN"_s, "JOIN"},
        {u"ON"_s, "ON"},
        {u"TRUE"_s, "-1"},
        {u"FALSE"_s, "0"},
        {u"MOD"_s, "%"},
    };
    return map;
}

const QHash<QString, QByteArray>& functions() {
    // Jet function names and the SQLite functions they become; a word here is translated as a call
    // only when ( follows it.
    static const QHash<QString, QByteArray> map{
        {u"COUNT"_s, "count"}, {u"MIN"_s, "min"},     {u"MAX"_s, "max"},     {u"SUM"_s, "sum"},
        {u"AVG"_s, "avg"},     {u"UCASE"_s, "upper"}, {u"LCASE"_s, "lower"}, {u"LEN"_s, "length"},
        {u"TRIM"_s, "trim"},   {u"LTRIM"_s, "ltrim"}, {u"RTRIM"_s, "rtrim"},
    };
    return map;
}

} // namespace

const QByteArrayList& dialectFunctions() {
    // The SQLite names a translation can call: the mapped functions, plus like, which SQLite runs
    // for the LIKE operator.
    static const QByteArrayList names = [] {
        QByteArrayList list = functions().values();
        list << "like";
        return list;
    }();
    return names;
}

namespace {

// a"b becomes "a""b", so the name reaches SQLite as a quoted identifier and is never read as a
// keyword or a function.
QByteArray quotedName(const QString& name) {
    QString q = name;
    q.replace(u'"', u"\"\""_s);
    return '"' + q.toUtf8() + '"';
}

} // namespace

TranslatedStatement translateJetSql(const QString& statement) {
    std::vector<Token> tokens = tokenizeJetSql(statement);
    // Only one trailing ; is dropped; any other ; raises in the loop below.
    if (!tokens.empty() && tokens.back().kind == Token::Symbol && tokens.back().text == u";")
        tokens.pop_back();
    if (tokens.empty() || tokens.front().kind != Token::Word || tokens.front().text.toUpper() != u"SELECT")
        throw EngineError(errc::SyntaxError,
                          u"Invalid SQL statement; expected 'SELECT': '%1'."_s.arg(statement.trimmed()));

    TranslatedStatement out;
    QByteArrayList parts;
    bool inOrderBy = false;
    bool termOpen = false; // an ORDER BY term waits for its collation
    // Appends the order collation when an ORDER BY term has just ended, at a comma, at ASC or
    // DESC, or at the end: ORDER BY category DESC gives ORDER BY "category" COLLATE
    // kGreekOrderCollation DESC.
    auto closeTerm = [&] {
        if (inOrderBy && termOpen)
            parts << "COLLATE" << kGreekOrderCollation;
        termOpen = false;
    };
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        const bool callFollows =
            i + 1 < tokens.size() && tokens[i + 1].kind == Token::Symbol && tokens[i + 1].text == u"(";
        switch (t.kind) {
        case Token::Text:
            // Text literals never enter the SQL: each becomes the next numbered parameter, its
            // value kept in params, so category = "x" gives "category" = ?1 COLLATE followed by
            // kFoldedCollation.
            out.params << t.text;
            parts << '?' + QByteArray::number(out.params.size()) << "COLLATE" << kFoldedCollation;
            termOpen = true;
            break;
        case Token::Number:
            // A number token holds only ASCII characters, so toLatin1 loses nothing.
            parts << t.text.toLatin1();
            termOpen = true;
            break;
        case Token::Name:
            // A bracketed name is only ever a name: called, it would reach any function SQLite has.
            if (callFollows)
                throw EngineError(errc::SyntaxError, u"Undefined function '%1' in expression."_s.arg(t.text));
            parts << quotedName(t.text);
            termOpen = true;
            break;
        case Token::Word: {
            const QString upper = t.text.toUpper();
            // Order matters: a known function followed by ( is a call; keywords come next, so IN (
            // and NOT ( stay keywords; an unknown word before ( raises; any other word, COUNT
            // without ( included, becomes a quoted name.
            if (callFollows && functions().contains(upper)) {
                parts << functions().value(upper);
                termOpen = true;
            } else if (keywords().contains(upper)) {
                if (upper == u"ASC" || upper == u"DESC")
                    closeTerm();
                if (upper == u"BY" && i > 0 && tokens[i - 1].text.toUpper() == u"ORDER")
                    inOrderBy = true;
                parts << keywords().value(upper);
                // Among keywords only TRUE, FALSE and NULL end a term; after any other keyword no
                // term is open.
                termOpen = upper == u"TRUE" || upper == u"FALSE" || upper == u"NULL";
            } else if (callFollows) {
                throw EngineError(errc::SyntaxError, u"Undefined function '%1' in expression."_s.arg(t.text));
            } else {
                parts << quotedName(t.text);
                termOpen = true;
            }
            break;
        }
        case Token::Symbol:
            if (t.text == u";")
                syntaxError(statement, u"characters found after end of SQL statement"_s);
            if (t.text == u",")
                closeTerm();
            // In Jet, & joins texts, and SQLite writes that as ||.
            if (t.text == u"&")
                parts << "||";
            else
                parts << t.text.toLatin1();
            // After ) or * a term has ended; after any other symbol, such as a comma or (, none is
            // open.
            termOpen = t.text == u")" || t.text == u"*";
            break;
        }
    }
    closeTerm();
    // Tokens are joined by single blanks, so no two of them can merge into a comment or a new token;
    // only the blanks inside parentheses and before a call's are left out, which merge nothing.
    for (qsizetype i = 0; i < parts.size(); ++i) {
        // For count ( * ), the ( right after a function name gets no blank, nor does * after (,
        // nor ), which gives count(*); a quoted name never matches, since it carries its quotes.
        const bool call = parts.at(i) == "(" && i > 0 && functions().values().contains(parts.at(i - 1));
        if (i > 0 && !call && parts.at(i - 1) != "(" && parts.at(i) != ")")
            out.sql += ' ';
        out.sql += parts.at(i);
    }
    return out;
}

} // namespace db
