// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "db/Engine.h"

#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace db {

// The what() text is built once: 3024 with "Could not find file 'x'." gives "3024: Could not find
// file 'x'.", kept in a member for as long as the error lives.
EngineError::EngineError(int number, QString description)
    : m_number(number), m_description(std::move(description)),
      m_what(QString(QString::number(number) + u": "_s + m_description).toStdString()) {}

OverflowError::OverflowError(const QString& what)
    : EngineError(errc::Overflow, u"Overflow (%1)"_s.arg(what)) {}

namespace {

// Rows copied out of a recordset one by one.
class CopiedFields : public FieldTable {
public:
    explicit CopiedFields(int fields) : m_fields(fields) {}
    int rowCount() const override { return m_rows; }
    int fieldCount() const override { return m_fields; }
    // Values lie row after row in one flat vector: with 3 fields, row 2 field 1 sits at 2*3+1 = 7;
    // the size_t cast keeps that product from overflowing int.
    QVariant value(int row, int field) const override { return m_values[size_t(row) * m_fields + field]; }
    void append(const QVariant& value) { m_values.push_back(value); }
    void endRow() { ++m_rows; }

private:
    int m_fields;
    int m_rows = 0;
    std::vector<QVariant> m_values;
};

std::chrono::milliseconds& timeoutSetting() {
    // One process-wide limit, made on first use, ten seconds until setStatementTimeout changes it.
    static std::chrono::milliseconds limit = std::chrono::seconds(kStatementTimeoutSeconds);
    return limit;
}
} // namespace

std::shared_ptr<const FieldTable> Recordset::ReadRows(const QStringList& names, int limit) {
    auto table = std::make_shared<CopiedFields>(int(names.size()));
    // A limit of 0 reads nothing and leaves the recordset where it stood; reading also stops at
    // Eof.
    for (int read = 0; !Eof() && (limit < 0 || read < limit); ++read) {
        for (const QString& name : names)
            table->append(Field(name));
        table->endRow();
        MoveNext();
    }
    return table;
}

void setStatementTimeout(std::chrono::milliseconds limit) {
    timeoutSetting() = limit;
}

std::chrono::milliseconds statementTimeout() {
    return timeoutSetting();
}

QString SqlText(const QString& value) {
    // For example, a"b becomes "a""b".
    QString quoted = value;
    quoted.replace(u'"', u"\"\""_s);
    return u'"' + quoted + u'"';
}

QString AsText(const QVariant& value) {
    if (value.isNull())
        return QString();
    // A yes/no reads as True or False, not as 1 or 0.
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? u"True"_s : u"False"_s;
    return value.toString();
}

} // namespace db
