// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/DriveTable.h"
#include "platform/HelpOpener.h"
#include "platform/MailTransport.h"
#include "platform/MessageBoxes.h"
#include "platform/ProgramEnd.h"
#include "platform/ScreenInfo.h"
#include "platform/ScreenReader.h"
#include "platform/UserInfo.h"

#include <QSize>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <map>
#include <vector>

struct ShownMessage {
    QString text;
    QString title;
    platform::MsgIcon icon;
};

class FakeMessageBoxes : public platform::MessageBoxes {
public:
    void show(const QString& text, const QString& title, platform::MsgIcon icon) override;
    std::vector<ShownMessage> shown;
    std::function<void(const ShownMessage&)> onShow; // optional, runs before the box "closes"
};

class FakeScreen : public platform::ScreenInfo {
public:
    QSize size{1024, 768};
    QSize pixelSize() override { return size; }
};

// A screen reader that runs when the test says so.
class FakeScreenReader : public platform::ScreenReader {
public:
    bool on = false;
    bool running() override { return on; }
};

class FakeUser : public platform::UserInfo {
public:
    QString name = QStringLiteral("reader");
    QString loginName() override { return name; }
};

class FakeHelp : public platform::HelpOpener {
public:
    QStringList opened;
    QStringList pages; // the page asked for at each opening
    void openHelp(const QString& helpFile, const QString& page) override {
        opened << helpFile;
        pages << page;
    }
};

// Drive letters pinned to folders by the test.
class FakeDrives : public platform::DriveTable {
public:
    std::map<QChar, QString> roots; // upper-case letter -> folder
    QString driveRoot(QChar letter) const override;
};

// Records every message handed to the mail system and answers with result.
class FakeMailTransport : public platform::MailTransport {
public:
    std::vector<platform::MailMessage> sent;
    platform::MailResult result = platform::MailResult::ok();
    platform::MailResult send(const platform::MailMessage& message) override {
        sent.push_back(message);
        return result;
    }
};

// Records the requests to end the program at once; the test process goes on.
class FakeProgramEnd : public platform::ProgramEnd {
public:
    int requests = 0;
    void endNow() override { ++requests; }
};

// Installs the test doubles of every seam that needs no window; a temporary program directory
// stands beside them. Destruction puts back what each seam held before.
class PlatformSeams {
public:
    FakeMessageBoxes messages;
    FakeScreen screen;
    FakeScreenReader screenReader;
    FakeUser user;
    FakeHelp help;
    FakeDrives drives;
    FakeProgramEnd programEnd;
    FakeMailTransport mail;
    QTemporaryDir programDir;

    QString dir() const { return programDir.path(); }

private:
    // After the doubles, so that they are installed once made and restored before they go.
    platform::Seam<platform::MessageBoxes>::Scoped m_messages{platform::messageBoxes, &messages};
    platform::Seam<platform::ScreenInfo>::Scoped m_screen{platform::screen, &screen};
    platform::Seam<platform::ScreenReader>::Scoped m_screenReader{platform::screenReader, &screenReader};
    platform::Seam<platform::UserInfo>::Scoped m_user{platform::user, &user};
    platform::Seam<platform::HelpOpener>::Scoped m_help{platform::help, &help};
    platform::Seam<platform::DriveTable>::Scoped m_drives{platform::drives, &drives};
    platform::Seam<platform::ProgramEnd>::Scoped m_programEnd{platform::programEnd, &programEnd};
    platform::Seam<platform::MailTransport>::Scoped m_mail{platform::mailTransport, &mail};
};
