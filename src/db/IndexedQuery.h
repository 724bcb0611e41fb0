// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace db {

// The statements of the joke listings, which the in-memory joke index can answer:
//   SELECT count(*) FROM tblMain [WHERE filter]
//   SELECT * FROM tblMain [WHERE filter] [ORDER BY category]
//   SELECT DISTINCT category FROM tblMain ORDER BY category
// where the filter is perigrafi LIKE "pattern", titlos LIKE "pattern" OR perigrafi LIKE "pattern"
// (the same pattern twice), or category = "name" [OR category = "name" ...].
struct IndexedQuery {
    enum class Select { Count, AllFields, DistinctCategory };
    enum class Filter { None, TextLike, TitleOrTextLike, CategoryIs };
    Select select = Select::AllFields;
    Filter filter = Filter::None;
    QStringList values; // the pattern, or the category names
    bool orderByCategory = false;
};

// The statement's shape when it is one of the above (names and keywords in any case); nullopt for
// every other statement, which the engine then runs as it stands.
std::optional<IndexedQuery> recognizeIndexedQuery(const QString& statement);

} // namespace db
