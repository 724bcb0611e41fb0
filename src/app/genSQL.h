#pragma once

#include <QString>
#include <QtGlobal>

// The query helpers: each opens the database at gDBPath, runs one statement, copies what it reads
// into its outputs and closes everything before it returns.
namespace genSQL {

// What the helpers need of a list box: append an item at the end.
class ListBox {
public:
    virtual ~ListBox() = default;
    virtual void AddItem(const QString& item) = 0;
};

// What the helpers need of the result grid: row count, current row and column, current cell text.
class FlexGrid {
public:
    virtual ~FlexGrid() = default;
    virtual void setRows(int rows) = 0;
    virtual void setRow(int row) = 0;
    virtual void setCol(int col) = 0;
    virtual void setText(const QString& text) = 0;
};

qint16 SqlCount(const QString& table, const QString& where);
qint16 SqlCountRows(const QString& statement);
QString SqlGetField(const QString& table, const QString& where, const QString& tail, const QString& field);
void SqlFillList(ListBox& list, const QString& piece1, const QString& piece2, const QString& piece3,
                 const QString& piece4, const QString& field);
void SqlFillGrid(ListBox& idList, FlexGrid& grid, const QString& table, const QString& where,
                 const QString& order);
qint16 SqlLoadRecord(const QString& table, const QString& where);

} // namespace genSQL
