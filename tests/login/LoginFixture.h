// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "support/Collection.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class frmLogin;
class QWidget;
class TestSeams;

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
