// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "LoginFixture.h"

#include "app/AppState.h"
#include "db/CollectionWriter.h"
#include "forms/login/frmLogin.h"
#include "support/TestSeams.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <sqlite3.h>

#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

void makeCollection(const QString& path, const std::vector<UserSpec>& users) {
    db::CollectionWriter::create(path);
    db::CollectionWriter writer(path);
    writer.begin();
    for (const UserSpec& u : users)
        writer.addUser(u.userid, u.pass, u.scrambled, u.usertype);
    writer.commit();
}

void execOnCollection(const QString& path, const QString& statement) {
    sqlite3* handle = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &handle, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(handle);
        throw std::runtime_error("cannot open the collection");
    }
    char* error = nullptr;
    const int rc = sqlite3_exec(handle, statement.toUtf8().constData(), nullptr, nullptr, &error);
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(handle);
    if (rc != SQLITE_OK)
        throw std::runtime_error(message);
}

void startState(const TestSeams& seams) {
    auto& s = app::appState();
    s.gProgramDir = seams.dir();
    s.gIniPath = seams.dir() + u"\\velmora.ini"_s;
    s.gDBPath = seams.dir() + u"\\qvvvbts.xcm"_s;
    s.gLoginState = u"FALSE"_s;
    s.gLoginTries = 1;
}

QByteArray readIniBytes(const TestSeams& seams) {
    QFile file(seams.dir() + u"/velmora.ini"_s);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void writeIniBytes(const TestSeams& seams, const QByteArray& bytes) {
    QFile file(seams.dir() + u"/velmora.ini"_s);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write the configuration file");
}

void typeText(QWidget* widget, const QString& text) {
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

void typeAndPressOK(frmLogin& w, const QString& user, const QString& password) {
    w.txtUserName->setText(user);
    w.txtPassword->clear();
    typeText(w.txtPassword, password);
    QTest::mouseClick(w.cmdOK, Qt::LeftButton);
}
