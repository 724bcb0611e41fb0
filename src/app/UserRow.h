// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QtGlobal>

namespace app {

// What the login reads of a user's rows in tblAuthority: the last row counts.
struct UserRow {
    bool found = false;
    QString password; // as stored: scrambled when scrambled is true
    bool scrambled = false;
    qint16 userType = 0;
};

// How a Null encryption field reads: an error (the OK button), or a password kept in clear (the
// remembered login, which must not be blocked by a field that only says how pass is kept).
enum class NullEncryption { Fails, MeansClear };

// Reads every row of the user from tblAuthority of the collection at gDBPath; tail ends the
// statement as the caller's original did. The name enters the statement only as a quoted value.
// Raises db::EngineError.
UserRow readUserRow(const QString& userName, const QString& tail, NullEncryption nullEncryption);

} // namespace app
