#pragma once

#include "platform/DriveTable.h"
#include "platform/HelpOpener.h"
#include "platform/MailTransport.h"
#include "platform/MessageBoxes.h"
#include "platform/ModalDisplay.h"
#include "platform/ProgramEnd.h"
#include "platform/ScreenInfo.h"
#include "platform/UserInfo.h"
#include "platform/ui/FormsErrorWindow.h"

#include <QSize>
#include <QStringList>
#include <QTemporaryDir>

#include <deque>
#include <functional>
#include <map>

class Form;

// Answers modal windows synchronously: each showing runs the next armed handler with the window
// (shown, not modal), then closes the window as from its frame if the handler left it open.
class FakeModal : public platform::ModalDisplay {
public:
    using Handler = std::function<void(Form&)>;
    void onNext(Handler handler) { m_handlers.push_back(std::move(handler)); }
    void showModal(Form& form) override;

    QStringList shown;     // objectName of every window shown, in order
    int pendingHandlers() const { return int(m_handlers.size()); }

private:
    std::deque<Handler> m_handlers;
};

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

class FakeUser : public platform::UserInfo {
public:
    QString name = QStringLiteral("reader");
    QString loginName() override { return name; }
};

class FakeHelp : public platform::HelpOpener {
public:
    QStringList opened;
    void openHelp(const QString& helpFile) override { opened << helpFile; }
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

// Installs every test double and resets the application state; a temporary program directory
// stands beside them. Restores nothing: each test case makes a new one.
class TestSeams {
public:
    TestSeams();
    ~TestSeams();

    FakeModal modal;
    FakeMessageBoxes messages;
    FakeScreen screen;
    FakeUser user;
    FakeHelp help;
    FakeDrives drives;
    FakeProgramEnd programEnd;
    platform::FormsErrorWindow errorWindow; // the real window, answered through modal
    FakeMailTransport mail;
    QTemporaryDir programDir;

    QString dir() const { return programDir.path(); }
};
