// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "startup/DesktopSeams.h"

#include "db/jet/JetSettings.h"
#include "forms/help/HelpWindow.h"
#include "forms/progress/ImportProgress.h"
#include "forms/shared/Accessible.h"
#include "forms/shared/Form.h"
#include "forms/shared/FormsErrorWindow.h"
#include "forms/shared/ModalDisplay.h"
#include "platform/DriveTable.h"
#include "platform/HelpOpener.h"
#include "platform/MailSettings.h"
#include "platform/MailSystem.h"
#include "platform/MessageBoxes.h"
#include "platform/ProgramEnd.h"
#include "platform/ScreenInfo.h"
#include "platform/ScreenReader.h"
#include "platform/UserInfo.h"
#include "platform/XdgOpener.h"
#include "sound/EspeakVoice.h"
#include "sound/MediaWavePlayer.h"
#include "startup/DesktopPasswordPrompt.h"
#include "startup/genDecls.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QUrl>

#include <memory>

#include <pwd.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace startup {
namespace {

class DesktopModal : public forms::ModalDisplay {
public:
    void showModal(forms::Form& form) override {
        if (form.isUnloaded())
            return;
        // Our own loop rather than QDialog::exec: a window may hide itself while another window is
        // shown over it and come back modal afterwards without ending this wait.
        form.setWindowModality(Qt::ApplicationModal);
        form.show();
        form.raise();
        form.activateWindow();
        QEventLoop loop;
        QObject::connect(&form, &forms::Form::unloaded, &loop, &QEventLoop::quit);
        if (!form.isUnloaded())
            loop.exec(QEventLoop::DialogExec);
    }
};

class DesktopMessageBoxes : public platform::MessageBoxes {
public:
    void show(const QString& text, const QString& title, platform::MsgIcon icon) override {
        QMessageBox box(QApplication::activeWindow());
        box.setWindowTitle(title);
        box.setText(text);
        box.setStandardButtons(QMessageBox::Ok);
        switch (icon) {
        case platform::MsgIcon::None:
            box.setIcon(QMessageBox::NoIcon);
            break;
        case platform::MsgIcon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case platform::MsgIcon::Exclamation:
            box.setIcon(QMessageBox::Warning);
            break;
        case platform::MsgIcon::Critical:
            box.setIcon(QMessageBox::Critical);
            break;
        }
        box.exec();
    }
};

class DesktopScreen : public platform::ScreenInfo {
public:
    QSize pixelSize() override {
        const QScreen* s = QGuiApplication::primaryScreen();
        return s ? s->size() : QSize();
    }
};

// The desktop raises org.a11y.Status.ScreenReaderEnabled on the accessibility bus launcher while it
// runs a screen reader (GNOME does when it starts Orca, and so may any desktop or the reader).
class DesktopScreenReader : public platform::ScreenReader {
public:
    bool running() override {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected())
            return false;
        QDBusMessage get = QDBusMessage::createMethodCall(u"org.a11y.Bus"_s, u"/org/a11y/bus"_s,
                                                          u"org.freedesktop.DBus.Properties"_s, u"Get"_s);
        get << u"org.a11y.Status"_s << u"ScreenReaderEnabled"_s;
        // A launcher that does not answer at once counts as no screen reader.
        const QDBusMessage reply = bus.call(get, QDBus::Block, 1000);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return false;
        return qvariant_cast<QDBusVariant>(reply.arguments().constFirst()).variant().toBool();
    }
};

class SystemUser : public platform::UserInfo {
public:
    QString loginName() override {
        if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name)
            return QString::fromLocal8Bit(pw->pw_name);
        return {};
    }
};

// The compiled help file with the desktop's viewer when one is installed for it; otherwise our own
// Greek pages (help/index.html beside the program) in the help window.
class DesktopHelp : public platform::HelpOpener {
public:
    void openHelp(const QString& helpFile, const QString& page) override {
        const QString path = platform::localPath(helpFile);
        const QFileInfo file(path);
        if (file.isFile() && chmViewerInstalled() && QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
            return;
        forms::HelpWindow::open(file.absolutePath() + u"/help/"_s + page);
    }

private:
    static bool chmViewerInstalled() {
        for (const QString& type : {u"application/vnd.ms-htmlhelp"_s, u"application/x-chm"_s}) {
            QProcess query;
            query.start(u"xdg-mime"_s, {u"query"_s, u"default"_s, type});
            if (query.waitForFinished(3000) && query.exitStatus() == QProcess::NormalExit &&
                query.exitCode() == 0 && !query.readAllStandardOutput().trimmed().isEmpty())
                return true;
            if (query.state() != QProcess::NotRunning) {
                query.kill();
                query.waitForFinished(1000);
            }
        }
        return false;
    }
};

} // namespace

void speakGreek() {
    QLocale::setDefault(QLocale(QLocale::Greek, QLocale::Greece));
    forms::tagTextsGreek();
}

forms::ModalDisplay& desktopModal() {
    static DesktopModal modalDisplay;
    return modalDisplay;
}

platform::ScreenReader& desktopScreenReader() {
    static DesktopScreenReader screenReaderQuery;
    return screenReaderQuery;
}

void installDesktopSeams(const QString& programDir, const QString& settingsDir) {
    static DesktopMessageBoxes boxes;
    static DesktopScreen screenInfo;
    static SystemUser userInfo;
    static DesktopHelp helpOpener;
    // The user's own pins first, then those the installation ships (the sample sound disc).
    static platform::SystemDriveTable driveTable(
        settingsDir == programDir ? QStringList{programDir} : QStringList{settingsDir, programDir});
    static forms::FormsErrorWindow errors;
    static DesktopPasswordPrompt passwordPrompt;
    static platform::XdgOpener opener;
    static platform::MailSystem mail(settingsDir + u'/' + QString::fromUtf16(platform::kMailSettingsFile),
                                     passwordPrompt);
    // espeak-ng's own data folder; the voice is checked on its worker from here on, while the windows
    // come up.
    static sound::EspeakVoice voice;
    static platform::ProcessEnd processEnd;
    // A slow import of an original Jet file (at the first start with a remembered login nothing else
    // is on the screen) shows that the reader is busy. A window: it goes before the application does.
    auto* importProgress = new forms::ImportProgress;
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [importProgress] {
        db::jet::importWaiting.install(nullptr);
        delete importProgress;
    });
    forms::modal.install(&desktopModal());
    platform::messageBoxes.install(&boxes);
    platform::screen.install(&screenInfo);
    platform::screenReader.install(&desktopScreenReader());
    platform::user.install(&userInfo);
    platform::help.install(&helpOpener);
    platform::drives.install(&driveTable);
    platform::errorWindow.install(&errors);
    platform::desktopOpener.install(&opener);
    platform::mailTransport.install(&mail);
    platform::programEnd.install(&processEnd);
    sound::voice.install(&voice);
    sound::wavePlayers.install(&sound::mediaWavePlayers());
    genDecls::loginWindows.install(&genDecls::programLoginWindows());
    db::jet::importWaiting.install(importProgress);
}

} // namespace startup
