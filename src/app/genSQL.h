// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "db/Engine.h"

#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>

// The query helpers: each opens the database at gDBPath, runs one statement, copies what it reads
// into its outputs and closes everything before it returns.
namespace genSQL {

// What the helpers need of a list box: append an item, or one item per row of a table (the text of
// the row's first field, read when the item is asked for).
class ListBox {
public:
    virtual ~ListBox() = default;
    virtual void AddItem(const QString& item) = 0;
    virtual void AddItems(std::shared_ptr<const db::FieldTable> rows) = 0;
};

// What the helpers need of the result grid: rows written as a block. Row r (first <= r <
// first + rowCount) shows r in column 0 and the text of each field of the table's row r - first in
// the columns after it; the grid then has first + rowCount rows. Cells are read from the table
// when the grid shows them, so a long listing costs no more than a short one.
class FlexGrid {
public:
    virtual ~FlexGrid() = default;
    virtual void FillRows(int first, std::shared_ptr<const db::FieldTable> rows) = 0;
};

qint16 SqlCount(const QString& table, const QString& where);
// A listing of the jokes at gDBPath, opened once for its count and its rows (the collection is not
// opened at all while its index is kept in memory and the file is unchanged).
std::unique_ptr<db::Recordset> SqlOpenListing(const db::Listing& listing);
// The listing's count of rows; raises OverflowError above 32767, as SqlCount.
qint16 SqlCount(const db::Recordset& listing);
qint16 SqlCountRows(const QString& statement);
QString SqlGetField(const QString& table, const QString& where, const QString& tail, const QString& field);
// Returns the error it has shown, if the list could not be filled.
std::optional<db::EngineError> SqlFillList(ListBox& list, const QString& piece1, const QString& piece2,
                                           const QString& piece3, const QString& piece4,
                                           const QString& field);
// Returns the error that names the jokes left out of the listing because they cannot be read, if any.
std::optional<db::EngineError> SqlFillGrid(ListBox& idList, FlexGrid& grid, const QString& table,
                                           const QString& where, const QString& order);
// The same for an opened listing, which it closes.
std::optional<db::EngineError> SqlFillGrid(ListBox& idList, FlexGrid& grid, db::Recordset& listing);
// The same as SqlFillList for a listing of the jokes.
std::optional<db::EngineError> SqlFillList(ListBox& list, const db::Listing& listing, const QString& field);
qint16 SqlLoadRecord(const QString& table, const QString& where);
// Gets the collection at gDBPath ready on a worker thread, unless that is under way already: its
// check, its index and the word search's folded texts, so that the first listing and the first word
// searched answer as fast as the later ones. Returns at once. Quiet: a collection that cannot be
// read shows its error at the first command that needs it. The work stops, within moments, when
// the application object goes.
void SqlPrepareCollection();
// Whether that work is still going on.
bool SqlPreparing();

} // namespace genSQL
