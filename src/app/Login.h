// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <optional>

namespace app {

// Where the login window says the collection lies.
enum class LoginLocation {
    Unchanged, // neither box ticked: the path read from the configuration file, or the default, stays
    Local,     // a file in the program folder
    Network,   // a file in the root of a drive
};

// What the reader typed and chose on the login window.
struct LoginEntry {
    QString userName; // as typed, not trimmed
    QString password;
    LoginLocation location = LoginLocation::Unchanged;
    QString drive;    // Network: the drive letter as the box shows it
    QString fileName; // Local and Network: the collection's file name
    bool remember = false;
};

// The collection's path the entry names, in the original's form ("C:\name", program folder + "\name");
// nullopt when it leaves the path as it is.
std::optional<QString> loginDatabasePath(const QString& programDir, const LoginEntry& entry);

enum class LoginVerdict {
    LoggedIn,  // gLoginState "OK": the window goes
    Refused,   // a wrong password or an entry that cannot be one: the window stays for another try
    Cancelled, // the tries are used up: gLoginState "CANCEL", the window goes
    Failed,    // the collection could not be read: gLoginState "FALSE", the try is not counted
};

// A login remembered in the configuration file that could not be written there.
struct NotRemembered {
    QString file; // as the system names it
    QString description;
};

struct LoginOutcome {
    LoginVerdict verdict = LoginVerdict::Refused;
    QString errorDescription;                   // Failed: why the collection could not be read
    std::optional<NotRemembered> notRemembered; // LoggedIn with the login to be remembered
};

// The OK button of the login window: the entry's path into gDBPath and gDBType, the user's row of
// tblAuthority read, the try counted in gLoginTries, the password compared and, when it is right and
// the reader asked for it, the login remembered in the configuration file. Writes gLoginState and
// gUserType as the outcome says; shows nothing.
LoginOutcome checkLogin(const LoginEntry& entry);

// The login remembered in the configuration file, checked before the window is shown: whether it is
// right. Reads the file into gDBPath, gIniUser, gIniPassword and gDBType; quiet on any failure but
// a disk or network error reading the collection, whose description goes to unreadable when given.
bool checkRememberedLogin(QString* unreadable = nullptr);

// The user name box's first text: the system's login name, or the 19 blanks of the untouched room
// when the name is longer than the 18 characters the system gives it.
QString loginNameShown(const QString& systemName);

} // namespace app
