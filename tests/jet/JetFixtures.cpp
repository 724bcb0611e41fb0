// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "JetFixtures.h"

#include "db/Engine.h"
#include "db/jet/JetSettings.h"

using namespace Qt::Literals::StringLiterals;

namespace jetfixtures {

// Each statement opens and closes its own database, so calls are independent. Each row is read
// field by field up to FieldCount until Eof; an empty result returns an empty list.
QList<QVariantList> rows(const QString& database, const QString& statement) {
    auto db = db::Database::Open(database);
    auto rs = db->OpenRecordset(statement);
    QList<QVariantList> out;
    for (; !rs->Eof(); rs->MoveNext()) {
        QVariantList row;
        for (int i = 0; i < rs->FieldCount(); ++i)
            row << rs->Field(i);
        out << row;
    }
    rs->Close();
    db->Close();
    return out;
}

void useBuiltImporter() {
    // VELMORA_BIN_DIR is fixed at build time, so the tests use the freshly built tool, not one
    // found on the search path.
    db::jet::setImporterProgram(QStringLiteral(VELMORA_BIN_DIR) + u"/velmora-admin"_s);
}

} // namespace jetfixtures
