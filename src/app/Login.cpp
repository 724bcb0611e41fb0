// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/Login.h"

#include "app/AppState.h"
#include "app/PasswordVerifier.h"
#include "app/Settings.h"
#include "app/UserRow.h"
#include "app/genRoutines.h"
#include "db/Engine.h"
#include "db/Scramble.h"
#include "platform/DriveTable.h"
#include "platform/LogCaught.h"

#include <QDir>

using namespace Qt::Literals::StringLiterals;

namespace app {
namespace {

constexpr int kUserNameRoom = 18;

// The login's fields are single-line, and each of them may become a line of the configuration file:
// a line break or a NUL in one (pasted) is no entry the login can take.
bool isSingleLine(const QString& text) {
    return !text.contains(u'\r') && !text.contains(u'\n') && !text.contains(QChar(0));
}

bool isValid(const LoginEntry& entry) {
    return isSingleLine(entry.userName) && isSingleLine(entry.password) &&
           (entry.location == LoginLocation::Unchanged || isSingleLine(entry.fileName));
}

// Counts a try; past the third the login ends.
bool triesLeft(AppState& s) {
    if (s.gLoginTries > 3) {
        s.gLoginState = u"CANCEL"_s;
        return false;
    }
    ++s.gLoginTries;
    return true;
}

// A right password logs in whatever becomes of the configuration file. One that is there but
// cannot be read is left as it is; one that cannot be written (a read-only folder, a disc) is told.
std::optional<NotRemembered> remember(const QString& userName, const QString& password) {
    const AppState& s = appState();
    if (genRoutines::CountIniLines(s.gIniPath) == False16 && genRoutines::iniFilePresent(s.gIniPath))
        return std::nullopt;
    try {
        genRoutines::WriteIniFile(s.gDBPath, userName, password, s.gDBType);
    } catch (const genRoutines::IniFileError& e) {
        return NotRemembered{QDir::toNativeSeparators(platform::localPath(s.gIniPath)), e.description()};
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> loginDatabasePath(const QString& programDir, const LoginEntry& entry) {
    switch (entry.location) {
    case LoginLocation::Local:
        return programDir + u"\\"_s + entry.fileName;
    case LoginLocation::Network:
        return entry.drive + u":\\"_s + entry.fileName;
    case LoginLocation::Unchanged:
        break;
    }
    return std::nullopt;
}

LoginOutcome checkLogin(const LoginEntry& entry) {
    AppState& s = appState();
    // An invalid entry, as a wrong password: it counts as a try and nothing is read or written.
    if (!isValid(entry))
        return {triesLeft(s) ? LoginVerdict::Refused : LoginVerdict::Cancelled, {}, {}};
    // A press that ends in the error window does not count as a try.
    const qint16 triesBefore = s.gLoginTries;
    try {
        if (const std::optional<QString> path = loginDatabasePath(s.gProgramDir, entry)) {
            s.gDBPath = *path;
            s.gDBType = Settings::DefaultDBType.toString();
        }
        const UserRow row = readUserRow(entry.userName, u" "_s, NullEncryption::Fails);
        if (row.found)
            s.gUserType = row.userType;
        if (!triesLeft(s))
            return {LoginVerdict::Cancelled, {}, {}};
        const QString stored =
            genRoutines::TrimBlanks(row.scrambled ? db::unscramble(row.password) : row.password);
        // A name without a row never logs in, whatever is typed.
        if (!row.found || stored != entry.password)
            return {LoginVerdict::Refused, {}, {}};
        s.gLoginState = u"OK"_s;
        // The next start compares the stored password trimmed, so that is what line 3 remembers.
        return {LoginVerdict::LoggedIn, {}, entry.remember ? remember(entry.userName, stored) : std::nullopt};
    } catch (const db::EngineError& e) {
        s.gLoginTries = triesBefore;
        s.gLoginState = u"FALSE"_s;
        return {LoginVerdict::Failed, e.description(), {}};
    }
}

bool checkRememberedLogin(QString* unreadable) {
    try {
        if (genRoutines::ReadIniFile().isEmpty())
            return false;
        AppState& s = appState();
        const UserRow row = readUserRow(s.gIniUser, u"  "_s, NullEncryption::MeansClear);
        // A remembered name without a row never logs in.
        if (!row.found)
            return false;
        s.gUserType = row.userType;
        // Decoded as the OK button decodes it: line 3 remembers the decoded password.
        const QString stored =
            genRoutines::TrimBlanks(row.scrambled ? db::unscramble(row.password) : row.password);
        if (!PasswordVerifier::matches(s.gIniPassword, stored))
            return false;
        genRoutines::RenewRememberedPassword(stored);
        return true;
    } catch (const db::EngineError& e) {
        platform::logCaught("checking the remembered login");
        // The reader would otherwise see the login window with no word of why it came back.
        if (unreadable && e.number() == db::errc::DiskOrNetwork)
            *unreadable = e.description();
        return false;
    } catch (...) {
        platform::logCaught("checking the remembered login");
        return false;
    }
}

QString loginNameShown(const QString& systemName) {
    return systemName.size() > kUserNameRoom ? QString(kUserNameRoom + 1, u' ') : systemName;
}

} // namespace app
