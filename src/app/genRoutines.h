// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/TrimBlanks.h"

#include <QString>
#include <QtGlobal>

#include <exception>
#include <string>

// The configuration file (four lines: database path, remembered user, remembered password's
// verifier, database type word) and the screen check.
namespace genRoutines {

// A configuration file that could not be written; description says why, as the reader sees it.
class IniFileError : public std::exception {
public:
    explicit IniFileError(QString description);
    const QString& description() const { return m_description; }
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    QString m_description;
    std::string m_what;
};

// True16 when the file at path (the program's notation) could be opened and its first lines read;
// an empty file counts. Never raises.
qint16 CountIniLines(const QString& path);

// True when something is at path (the program's notation), readable or not: a file, a folder, a
// link, a name the system cannot look at. Only a missing name is a first run. Never raises.
bool iniFilePresent(const QString& path);

// Reads gIniPath: lines 1 to 4, trimmed of blanks, go to gDBPath, gIniUser, gIniPassword and gDBType;
// later lines are not read, and a line keeps only its first 16 KiB. Returns the last line read,
// untrimmed ("" for an empty or unreadable file). Never raises: what could not be read leaves its
// variable as it was.
QString ReadIniFile();

// Replaces gIniPath, atomically, with the four lines, each ending in CR LF, in UTF-8. Line 3 gets a
// verifier of password, never the password itself. Raises IniFileError.
void WriteIniFile(const QString& dbPath, const QString& user, const QString& password, const QString& dbType);

// After a remembered login held with password: a line 3 of an older form (the password in clear, or
// an earlier release's verifier) is replaced by a fresh verifier, the other values written back as
// read. A file that cannot be written stays as it was and the login holds all the same.
void RenewRememberedPassword(const QString& password);

// WriteIniFile with gDBPath and the default user, password and database type. Raises IniFileError.
void WriteDefaultIniFile();

// True16 when the screen is at least minWidth pixels wide and minHeight pixels tall.
qint16 CheckScreenSize(qint16 minWidth, qint16 minHeight);

// Text with the blanks (the space character only) at both ends removed; tabs stay.
using platform::TrimBlanks;

// One line of the file as text: UTF-8 when the bytes are valid UTF-8, Windows-1253 otherwise (a
// file written on the original platform).
QString DecodeIniLine(const QByteArray& bytes);

} // namespace genRoutines
