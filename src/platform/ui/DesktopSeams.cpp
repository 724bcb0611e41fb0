/*
 * Supplies the desktop versions of the platform's modal display, message boxes, screen size, login
 * name and help opener, and installDesktopSeams hands them to the platform along with the drive
 * table, error window, password prompt and mail transport. Each object is a function-local static,
 * so it lives until the program exits and the pointers passed to the setters stay valid. A second
 * call installs the same objects again.
 */
#include "platform/ui/DesktopSeams.h"

#include "platform/DriveTable.h"
#include "platform/HelpOpener.h"
#include "platform/MailSettings.h"
#include "platform/MailSystem.h"
#include "platform/MessageBoxes.h"
#include "platform/ModalDisplay.h"
#include "platform/ScreenInfo.h"
#include "platform/UserInfo.h"
#include "platform/ui/DesktopPasswordPrompt.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormsErrorWindow.h"
#include "platform/ui/HelpWindow.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QUrl>

#include <memory>
#include <pwd.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace platform {
namespace {

class DesktopModal : public ModalDisplay {
public:
    void showModal(Form& form) override {
        // A form that is already unloaded is never shown.
        if (form.isUnloaded())
            return;
        // Our own loop rather than QDialog::exec: a window may hide itself while another window is
        // shown over it and come back modal afterwards without ending this wait.
        form.setWindowModality(Qt::ApplicationModal);
        form.show();
        form.raise();
        form.activateWindow();
        QEventLoop loop;
        QObject::connect(&form, &Form::unloaded, &loop, &QEventLoop::quit);
        // This check follows the connect: a form that unloads while it is being shown or activated
        // emitted its signal before the connection existed, so the loop would never be told to
        // quit.
        if (!form.isUnloaded())
            loop.exec(QEventLoop::DialogExec);
    }
};

class DesktopMessageBoxes : public MessageBoxes {
public:
    void show(const QString& text, const QString& title, MsgIcon icon) override {
        // The box is parented to the active window, or to none when the application has no active
        // window.
        QMessageBox box(QApplication::activeWindow());
        box.setWindowTitle(title);
        box.setText(text);
        box.setStandardButtons(QMessageBox::Ok);
        switch (icon) {
        case MsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
        case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
        // Exclamation has no Qt icon of that name and maps to Warning.
        case MsgIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
        case MsgIcon::Critical: box.setIcon(QMessageBox::Critical); break;
        }
        box.exec();
    }
};

class DesktopScreen : public ScreenInfo {
public:
    QSize pixelSize() override {
        const QScreen* s = QGuiApplication::primaryScreen();
        // Without a primary screen the result is an invalid QSize.
        return s ? s->size() : QSize();
    }
};

class SystemUser : public UserInfo {
public:
    QString loginName() override {
        // The lookup uses the effective user id. Without a passwd entry or a name in it, the
        // result is an empty string.
        if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name)
            return QString::fromLocal8Bit(pw->pw_name);
        return {};
    }
};

// The compiled help file with the desktop's viewer when one is installed for it; otherwise our own
// Greek pages (help/index.html beside the program) in the help window.
class DesktopHelp : public HelpOpener {
public:
    void openHelp(const QString& helpFile) override {
        const QString path = localPath(helpFile);
        const QFileInfo file(path);
        // The desktop viewer is used only when the path is a file, a handler is registered for one
        // of the CHM types, and QDesktopServices reports success. Otherwise the help window is
        // opened.
        if (file.isFile() && chmViewerInstalled() && QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
            return;
        // The pages are looked for under help/ in the directory that holds the help file's path.
        HelpWindow::open(file.absolutePath() + u"/help/index.html"_s);
    }

private:
    static bool chmViewerInstalled() {
        for (const QString& type : {u"application/vnd.ms-htmlhelp"_s, u"application/x-chm"_s}) {
            QProcess query;
            query.start(u"xdg-mime"_s, {u"query"_s, u"default"_s, type});
            // A type counts as handled only when xdg-mime finishes within 3 seconds, exits
            // normally with code 0 and prints a non-blank handler name.
            if (query.waitForFinished(3000) && query.exitStatus() == QProcess::NormalExit && query.exitCode() == 0 &&
                !query.readAllStandardOutput().trimmed().isEmpty())
                return true;
            // A query still running after the timeout is killed and waited for before the next
            // type is tried.
            if (query.state() != QProcess::NotRunning) {
                query.kill();
                query.waitForFinished(1000);
            }
        }
        return false;
    }
};

} // namespace

void installDesktopSeams(const QString& programDir) {
    static DesktopModal modalDisplay;
    static DesktopMessageBoxes boxes;
    static DesktopScreen screenInfo;
    static SystemUser userInfo;
    static DesktopHelp helpOpener;
    static SystemDriveTable driveTable(programDir);
    static FormsErrorWindow errors;
    static DesktopPasswordPrompt passwordPrompt;
    // The settings path is programDir, a slash and kMailSettingsFile. passwordPrompt is declared
    // above, so it is constructed before the mail system that uses it.
    static MailSystem mail(programDir + u'/' + QString::fromUtf16(kMailSettingsFile), passwordPrompt);
    setModal(&modalDisplay);
    setMessageBoxes(&boxes);
    setScreen(&screenInfo);
    setUser(&userInfo);
    setHelp(&helpOpener);
    setDrives(&driveTable);
    setErrorWindow(&errors);
    setMailTransport(&mail);
}

} // namespace platform
