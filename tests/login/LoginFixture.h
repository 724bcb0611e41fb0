// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <vector>

class frmLogin;
class QWidget;
class TestSeams;

// One row of tblAuthority; scrambled rows hold the scrambled password.
struct UserSpec {
    QString userid;
    QString pass;
    bool scrambled = false;
    qint16 usertype = 1;
};

// A real collection at path (a file system path) holding the given users.
void makeCollection(const QString& path, const std::vector<UserSpec>& users);

// Runs one statement on the collection's SQLite file directly, to make rows the writer refuses.
void execOnCollection(const QString& path, const QString& statement);

// The state start-up leaves before the login loop: paths under the test's program directory, no
// outcome yet, the first try.
void startState(const TestSeams& seams);

// The configuration file's bytes, and the file written as the original program wrote it.
QByteArray readIniBytes(const TestSeams& seams);
void writeIniBytes(const TestSeams& seams, const QByteArray& bytes);

// Types text as key events, one character at a time (keyClicks cannot send Greek).
void typeText(QWidget* widget, const QString& text);

// Types into the two boxes and presses OK with the mouse.
void typeAndPressOK(frmLogin& w, const QString& user, const QString& password);
