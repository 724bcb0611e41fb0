// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "db/jet/WorkerReport.h"

namespace db::jet {

namespace {
// Percent-encoding the UTF-8 text means a tab or newline inside a name or description cannot split
// a field or a line when readWorkerReport reads it. For example, "a\tb" becomes "a%09b".
QByteArray field(const QString& text) {
    return text.toUtf8().toPercentEncoding();
}
QString unfield(const QByteArray& bytes) {
    return QString::fromUtf8(QByteArray::fromPercentEncoding(bytes));
}
} // namespace

// Each table becomes "table<TAB>rows<TAB>name". The closing "done" line lets the reader tell a
// complete list from one cut short.
QByteArray workerReport(const QList<TableCount>& tables) {
    QByteArray out;
    for (const TableCount& table : tables)
        out += "table\t" + QByteArray::number(table.rows) + '\t' + field(table.name) + '\n';
    out += "done\n";
    return out;
}

QByteArray workerError(const EngineError& error) {
    return "error\t" + QByteArray::number(error.number()) + '\t' + field(error.description()) + '\n';
}

// Lines are read in order, and an error line throws at once, even after table lines. A line that
// fits no form is skipped, such as the empty piece after the last newline.
bool readWorkerReport(const QByteArray& report, QList<TableCount>& tables) {
    tables.clear();
    for (const QByteArray& line : report.split('\n')) {
        const QList<QByteArray> parts = line.split('\t');
        if (parts.size() == 3 && parts[0] == "error")
            throw EngineError(parts[1].toInt(), unfield(parts[2]));
        if (parts.size() == 3 && parts[0] == "table")
            tables << TableCount{unfield(parts[2]), parts[1].toLongLong()};
        else if (parts.size() == 1 && parts[0] == "done")
            return true;
    }
    // No "done" line was found, so the report ended early. tables keeps the rows parsed before
    // that point.
    return false;
}

} // namespace db::jet
