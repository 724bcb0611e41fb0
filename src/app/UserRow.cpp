// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/UserRow.h"

#include "app/AppState.h"
#include "app/FieldValues.h"
#include "db/Engine.h"

using namespace Qt::Literals::StringLiterals;

namespace app {

UserRow readUserRow(const QString& userName, const QString& tail, NullEncryption nullEncryption) {
    UserRow row;
    auto database = db::Database::Open(app::appState().gDBPath);
    auto records = database->OpenRecordset(u"SELECT * FROM tblAuthority WHERE userid = "_s +
                                           db::SqlText(userName) + tail);
    // With no rows the loop is skipped and row.found stays false, so the caller treats the name as
    // unknown.
    if (records->RecordCount() > 0) {
        // Each row overwrites the fields of the one before, so with duplicate user ids the last
        // row read is the one returned.
        while (!records->Eof()) {
            records->Field(u"userid"_s);
            row.password = db::AsText(records->Field(u"pass"_s));
            const QVariant encryption = records->Field(u"encryption"_s);
            // A Null field under MeansClear is read as a clear password. In every other case, Null
            // under Fails included, the field goes through AsBool.
            row.scrambled = encryption.isNull() && nullEncryption == NullEncryption::MeansClear
                                ? false
                                : AsBool(encryption);
            row.userType = AsInt16(records->Field(u"usertype"_s), u"usertype"_s);
            row.found = true;
            records->MoveNext();
        }
    }
    records->Close();
    database->Close();
    return row;
}

} // namespace app
