// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace db {

// Names under which the engine registers its text comparisons with SQLite.
inline constexpr char kGreekOrderCollation[] = "velmora_el";
inline constexpr char kFoldedCollation[] = "velmora_fold";

// One Jet SQL statement turned into SQLite SQL. Every text literal becomes a numbered parameter
// (params[0] is ?1), so no value is ever pasted into the SQLite text.
struct TranslatedStatement {
    QByteArray sql;
    QStringList params;
};

// One token of a Jet SQL statement.
struct JetToken {
    enum Kind { Word, Name, Text, Number, Symbol } kind;
    QString text; // a literal's value without quotes, a name without brackets
};

// The statement's tokens: words, [names], "text" or 'text' literals (doubled quotes inside read
// as one), numbers and symbols. Raises EngineError on a literal or name that is never closed or on
// a character the dialect does not know.
std::vector<JetToken> tokenizeJetSql(const QString& statement);

// Reads the statement with a tokenizer: keywords in any case, blanks anywhere, "text" and 'text'
// literals with doubled quotes inside, [bracketed] names, bare numbers. Text compared with = or <>
// is compared folded (case, and for Greek also accents); ORDER BY sorts text in Greek order.
// Only SELECT statements are read. Raises EngineError with the statement in its description on a
// syntax error.
TranslatedStatement translateJetSql(const QString& statement);

// The SQLite functions a translated statement may call: those the dialect's own names turn into,
// and like for LIKE. Nothing else is ever called, whatever a name or a database file says.
const QByteArrayList& dialectFunctions();

} // namespace db
