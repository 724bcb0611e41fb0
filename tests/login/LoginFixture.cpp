// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "LoginFixture.h"

#include "app/AppState.h"
#include "forms/login/frmLogin.h"
#include "support/Files.h"
#include "support/TestSeams.h"
#include "support/Widgets.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// The paths use backslashes, while readIniBytes and writeIniBytes open the same file with forward
// slashes. Tries start at 1, so after one counted press a test expects 2.
void startState(const TestSeams& seams) {
    auto& s = app::appState();
    s.gProgramDir = seams.dir();
    s.gIniPath = seams.dir() + u"\\velmora.ini"_s;
    s.gDBPath = seams.dir() + u"\\qvvvbts.xcm"_s;
    s.gLoginState = u"FALSE"_s;
    s.gLoginTries = 1;
}

QByteArray readIniBytes(const TestSeams& seams) {
    return readBytes(seams.dir() + u"/velmora.ini"_s);
}

void writeIniBytes(const TestSeams& seams, const QByteArray& bytes) {
    writeBytes(seams.dir() + u"/velmora.ini"_s, bytes);
}

// Each character goes as its own key event with Qt::Key_unknown and the character as the event
// text, so the line edit inserts it whatever the key.
void typeText(QWidget* widget, const QString& text) {
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

void typeAndPressOK(frmLogin& w, const QString& user, const QString& password) {
    auto* txtPassword = child<QLineEdit>(w, "txtPassword");
    child<QLineEdit>(w, "txtUserName")->setText(user);
    // The password box is cleared first, so a password left by an earlier press is replaced rather
    // than extended.
    txtPassword->clear();
    typeText(txtPassword, password);
    QTest::mouseClick(child<QPushButton>(w, "cmdOK"), Qt::LeftButton);
}
