// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace db {

// A listing of the jokes as the windows ask for it, which the in-memory joke index answers by a call:
//   SELECT count(*) FROM tblMain [WHERE filter]
//   SELECT * FROM tblMain [WHERE filter] [ORDER BY category]
//   SELECT DISTINCT category FROM tblMain ORDER BY category
// where the filter is perigrafi LIKE "pattern", titlos LIKE "pattern" OR perigrafi LIKE "pattern" (the
// same pattern twice: the word search), category = "name" [OR category = "name" ...], or 1=0 (no joke). The
// windows build this, never its text: the Jet text (where()/statement()) is made from it for the original's
// variables and the print statement.
struct Listing {
    enum class Select { Count, AllFields, DistinctCategory };
    enum class Filter { None, NoJoke, TextLike, TitleOrTextLike, CategoryIs };
    Select select = Select::AllFields;
    Filter filter = Filter::None;
    QStringList values; // the pattern, or the category names
    bool orderByCategory = false;
    bool operator==(const Listing&) const = default;

    // The jokes in the listing windows' order (by category).
    static Listing jokes();
    static Listing noJoke();
    static Listing textLike(const QString& pattern);
    // The word search: the pattern in the title or in the text.
    static Listing titleOrTextLike(const QString& pattern);
    // No name lists no joke.
    static Listing categoryIs(const QStringList& names);
    // The distinct categories in the Greek order.
    static Listing categories();
    // The same jokes counted.
    Listing counted() const;

    // The WHERE clause as the windows' p_sWhere holds it, blanks included: "" for every joke.
    QString where() const;
    // The whole statement in the Jet dialect.
    QString statement() const;
};

// The listing a Jet statement asks for (names and keywords in any case); nullopt for every other
// statement, which the engine then runs as it stands. Statements made by Listing::statement() read
// back as the listing they came from.
std::optional<Listing> recognizeListing(const QString& statement);

} // namespace db
