// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/genSQL.h"

#include "app/AppState.h"
#include "app/ShowError.h"
#include "app/genRoutines.h"
#include "db/Engine.h"
#include "db/Preparation.h"
#include "platform/MessageBoxes.h"

#include <QCoreApplication>

#include <algorithm>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace genSQL {
namespace {

// Shared caption for the errors shown by SqlGetField and both SqlFillList overloads when the
// engine fails.
const QString kFindProblem = u" Πρόβλημα στην ανεύρεση των στοιχείων "_s;

// Passes -32768 to 32767 through unchanged. Anything outside that range, such as 40000, raises
// OverflowError named by what, so a count never wraps into a negative 16-bit number.
qint16 to16(qint64 value, const QString& what) {
    if (value > 32767 || value < -32768)
        throw db::OverflowError(what);
    return qint16(value);
}

// Some fields of another table, in the order given.
class SomeFields : public db::FieldTable {
public:
    // A view, not a copy: it shares ownership of table, so the rows stay alive for as long as a
    // grid or list box that reads them later holds this object. Field f of the view is field
    // m_fields[f] of the table.
    SomeFields(std::shared_ptr<const db::FieldTable> table, std::vector<int> fields)
        : m_table(std::move(table)), m_fields(std::move(fields)) {}
    int rowCount() const override { return m_table->rowCount(); }
    int fieldCount() const override { return int(m_fields.size()); }
    QVariant value(int row, int field) const override { return m_table->value(row, m_fields[size_t(field)]); }
    std::optional<IntegerRange> integerRange(int field) const override {
        return m_table->integerRange(m_fields[size_t(field)]);
    }

private:
    std::shared_ptr<const db::FieldTable> m_table;
    // Indexes into m_table's fields. They are not checked, so each one must be below the table's
    // fieldCount.
    std::vector<int> m_fields;
};

// Each helper opens its own connection to gDBPath, and nothing here keeps one open between calls.
std::unique_ptr<db::Database> openCollection() {
    return db::Database::Open(app::appState().gDBPath);
}

} // namespace

// Builds "SELECT count(*) FROM " + table + where, so a non-empty where must start with a space.
// The result is the first field of the last row, read as trimmed text. No rows, or text that is
// not a number, gives 0.
qint16 SqlCount(const QString& table, const QString& where) {
    auto database = openCollection();
    auto rs = database->OpenRecordset(u"SELECT count(*) FROM "_s + table + where);
    qint64 result = 0;
    while (!rs->Eof()) {
        result = db::AsText(rs->Field(0)).trimmed().toLongLong();
        rs->MoveNext();
    }
    rs->Close();
    database->Close();
    return to16(result, u"count of %1 rows"_s.arg(result));
}

std::unique_ptr<db::Recordset> SqlOpenListing(const db::Listing& listing) {
    return db::Database::OpenListing(app::appState().gDBPath, listing);
}

qint16 SqlCount(const db::Recordset& listing) {
    const int count = listing.RecordCount();
    return to16(count, u"count of %1 rows"_s.arg(count));
}

// Counts by stepping through the rows. It raises as soon as the 32768th row is reached, without
// reading the rest.
qint16 SqlCountRows(const QString& statement) {
    auto database = openCollection();
    auto rs = database->OpenRecordset(statement);
    qint64 count = 0;
    while (!rs->Eof()) {
        if (++count > 32767)
            throw db::OverflowError(u"more than 32767 rows"_s);
        rs->MoveNext();
    }
    rs->Close();
    database->Close();
    return qint16(count);
}

// Keeps the field of the last row read, so it returns "" when there are no rows. An engine error
// is shown, not raised, and also returns "". Any other exception passes through.
QString SqlGetField(const QString& table, const QString& where, const QString& tail, const QString& field) {
    QString result;
    try {
        auto database = openCollection();
        auto rs = database->OpenRecordset(u"SELECT * FROM "_s + table + where + tail + u" "_s);
        while (!rs->Eof()) {
            result = db::AsText(rs->Field(field));
            rs->MoveNext();
        }
        rs->Close();
        database->Close();
    } catch (const db::EngineError& e) {
        app::showError(QString::number(e.number()), kFindProblem, e.description() + u" -->  "_s);
    }
    return result;
}

// Items added before an engine error stay in the list. The error is both shown and returned.
std::optional<db::EngineError> SqlFillList(ListBox& list, const db::Listing& listing, const QString& field) {
    try {
        auto rs = SqlOpenListing(listing);
        while (!rs->Eof()) {
            list.AddItem(db::AsText(rs->Field(field)));
            rs->MoveNext();
        }
        rs->Close();
    } catch (const db::EngineError& e) {
        // Named as the original named it: the statement before its order.
        QString shown = listing.statement();
        // " ORDER BY category " is 19 characters long, so chopping 19 removes exactly that suffix
        // and nothing else.
        if (shown.endsWith(u" ORDER BY category "_s))
            shown.chop(19);
        app::showError(QString::number(e.number()), kFindProblem + u"\r\n"_s + shown, e.description());
        return e;
    }
    return std::nullopt;
}

// The four pieces are joined in order into one statement. Only piece1 + piece2 appear in the error
// shown.
std::optional<db::EngineError> SqlFillList(ListBox& list, const QString& piece1, const QString& piece2,
                                           const QString& piece3, const QString& piece4,
                                           const QString& field) {
    try {
        auto database = openCollection();
        auto rs = database->OpenRecordset(piece1 + piece2 + piece3 + piece4);
        while (!rs->Eof()) {
            list.AddItem(db::AsText(rs->Field(field)));
            rs->MoveNext();
        }
        rs->Close();
        database->Close();
    } catch (const db::EngineError& e) {
        // What was opened is released as the handles leave scope; nothing else is closed.
        app::showError(QString::number(e.number()), kFindProblem + u"\r\n"_s + piece1 + piece2,
                       e.description());
        return e;
    }
    return std::nullopt;
}

// Unlike SqlFillList, an engine error while opening is raised here, not shown.
std::optional<db::EngineError> SqlFillGrid(ListBox& idList, FlexGrid& grid, const QString& table,
                                           const QString& where, const QString& order) {
    auto database = openCollection();
    auto rs = database->OpenRecordset(u"SELECT * FROM "_s + table + where + order);
    database->Close(); // the recordset keeps its connection
    return SqlFillGrid(idList, grid, *rs);
}

// Appends after the gIdCount rows already listed. For example, with gIdCount at 32000, at most 767
// rows are read; they become grid rows 32000 to 32766, and gIdCount becomes 32767 before the
// overflow is raised.
std::optional<db::EngineError> SqlFillGrid(ListBox& idList, FlexGrid& grid, db::Recordset& rs) {
    auto& s = app::appState();
    // Row numbers are 16-bit: the rows that still get one are shown, then the listing fails.
    const int first = s.gIdCount;
    const auto rows = rs.ReadRows({u"id"_s, u"titlos"_s, u"category"_s}, std::max(32767 - first, 0));
    const int n = rows->rowCount();
    if (n > 0) {
        // ReadRows orders the fields as id, titlos, category: the grid gets fields 1 and 2 (title
        // and category), and the id list gets field 0.
        grid.FillRows(first, std::make_shared<SomeFields>(rows, std::vector<int>{1, 2}));
        idList.AddItems(std::make_shared<SomeFields>(rows, std::vector<int>{0}));
        s.gIdCount = qint16(first + n);
    }
    if (!rs.Eof())
        throw db::OverflowError(u"row number above 32767"_s);
    // Taken before Close, while the recordset still holds what it left out.
    std::optional<db::EngineError> leftOut = rs.LeftOut();
    rs.Close();
    return leftOut;
}

// An empty where selects gCurrentId: 42 gives " WHERE id=42 ". Returns 0 once exactly one row has
// filled the four record globals, trimmed of blanks. Returns 1 after a message box for none or
// several rows, with the globals left as they were. Engine errors pass through.
qint16 SqlLoadRecord(const QString& table, const QString& where) {
    auto& s = app::appState();
    const QString clause = where.isEmpty() ? u" WHERE id="_s + QString::number(s.gCurrentId) + u" "_s : where;
    auto database = openCollection();
    auto rs = database->OpenRecordset(u"SELECT * FROM "_s + table + clause + u" "_s);
    qint16 result;
    if (rs->RecordCount() == 1) {
        s.gRecText = genRoutines::TrimBlanks(db::AsText(rs->Field(u"perigrafi"_s)));
        s.gRecCategory = genRoutines::TrimBlanks(db::AsText(rs->Field(u"category"_s)));
        s.gRecTitle = genRoutines::TrimBlanks(db::AsText(rs->Field(u"titlos"_s)));
        s.gRecSoundFile = genRoutines::TrimBlanks(db::AsText(rs->Field(u"soundFile"_s)));
        result = 0;
    } else {
        const QString text =
            rs->RecordCount() < 1 ? u"ΔΕΝ βρέθηκε η εγγραφή"_s : u"Βρέθηκαν περισσότερες εγγραφές"_s;
        platform::msgBox(text, u"Πρόβλημα"_s);
        result = 1;
    }
    rs->Close();
    database->Close();
    return result;
}

namespace {
// The one background preparation, shared by SqlPrepareCollection and SqlPreparing.
std::unique_ptr<db::Preparation>& preparation() {
    static std::unique_ptr<db::Preparation> running;
    return running;
}
} // namespace

// A new preparation starts when none exists, when gDBPath has changed, or when the finished one no
// longer matches the file.
void SqlPrepareCollection() {
    std::unique_ptr<db::Preparation>& running = preparation();
    const QString& path = app::appState().gDBPath;
    // Under way, or done and still holding for the file as it is: nothing to read again.
    if (running && running->path() == path && (!running->finished() || db::Database::ListingsReady(path)))
        return;
    // Ended with the application object, before anything it reads can go.
    if (!running)
        qAddPostRoutine([] { preparation().reset(); });
    // The old preparation is destroyed before the new one is made, so two never exist at once.
    running.reset();
    running = std::make_unique<db::Preparation>(path);
}

// False when no preparation was ever started.
bool SqlPreparing() {
    return preparation() && !preparation()->finished();
}

} // namespace genSQL
