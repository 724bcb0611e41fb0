// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SmtpSink.h"
#include "forms/email/JokeMail.h"
#include "forms/email/frmEmail.h"
#include "forms/error/frmError.h"
#include "platform/MailFormat.h"
#include "platform/MailSystem.h"
#include "platform/XdgOpener.h"
#include "support/TestSeams.h"
#include "support/Widgets.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QUrlQuery>

using namespace Qt::Literals::StringLiterals;

namespace {

// The viewer's e-mail command; `notice` gets what the viewer would say without a box.
bool sendJoke(const QString& body, QString* notice = nullptr) {
    QString said;
    return forms::SendJoke(body, notice ? notice : &said);
}
const QString kJoke =
    u"Ο Τοτός ρωτά τη δασκάλα:\n«Κυρία, μπορεί να τιμωρηθεί κανείς για κάτι που δεν έκανε;»\n"
    "«Όχι βέβαια!»\n«Ωραία, γιατί δεν έκανα την εργασία μου.»\n\n.\n  με κενά στο τέλος  "_s;
} // namespace

// The viewer's e-mail command end to end: the window, the system's mail program, a real server.
class TestMailChain : public QObject {
    Q_OBJECT
private slots:
    void fromTheViewersCommandToTheServer();
    void withoutMailSetUpTheDesktopsMailProgramGetsIt();
    void withoutAnyMailProgramTheErrorNamesTheSettingsFolder();
    void aJokeTooLongForTheMailProgramGoesCut();
};

namespace {

// A desktop of its own: private XDG folders, no desktop environment named, so xdg-open and xdg-mime
// read only the mimeapps.list written here. Restores the environment when it goes.
class PrivateDesktop {
public:
    PrivateDesktop() {
        for (const char* name : kVariables)
            m_saved.append(qgetenv(name));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.path() + u"/config"_s));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.path() + u"/data"_s));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(m_dir.path() + u"/system"_s));
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(m_dir.path() + u"/system-config"_s));
        for (const char* name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
                                 "GNOME_DESKTOP_SESSION_ID", "BROWSER", "DISPLAY"})
            qunsetenv(name);
        // xdg-open asks the registered program only in a graphical session; this name makes one
        // without anything to probe.
        qputenv("WAYLAND_DISPLAY", "velmora-test-no-display");
        QDir().mkpath(m_dir.path() + u"/config"_s);
        QDir().mkpath(m_dir.path() + u"/data/applications"_s);
    }
    ~PrivateDesktop() {
        for (qsizetype i = 0; i < m_saved.size(); ++i) {
            if (m_saved[i].isNull())
                qunsetenv(kVariables[i]);
            else
                qputenv(kVariables[i], m_saved[i]);
        }
    }
    // Registers a mail program that writes the request it is given into received().
    bool registerMailProgram() {
        const QString script = m_dir.path() + u"/mailer.sh"_s;
        QFile s(script);
        if (!s.open(QIODevice::WriteOnly))
            return false;
        s.write("#!/bin/sh\nprintf '%s' \"$1\" > \"$0.part\" && mv \"$0.part\" \"$0.got\"\n");
        s.close();
        s.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile entry(m_dir.path() + u"/data/applications/test-mailer.desktop"_s);
        QFile list(m_dir.path() + u"/config/mimeapps.list"_s);
        if (!entry.open(QIODevice::WriteOnly) || !list.open(QIODevice::WriteOnly))
            return false;
        entry.write("[Desktop Entry]\nType=Application\nName=Test mailer\nExec=" + QFile::encodeName(script) +
                    " %u\nMimeType=x-scheme-handler/mailto;\n");
        list.write("[Default Applications]\nx-scheme-handler/mailto=test-mailer.desktop\n");
        m_received = script + u".got"_s;
        return true;
    }
    // What the mail program was given, once it has written it; empty when it was never started.
    QByteArray received() const {
        QFile f(m_received);
        for (int i = 0; i < 100 && !f.exists(); ++i)
            QTest::qWait(100);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        const QByteArray got = f.readAll();
        f.close();
        f.remove();
        return got;
    }

private:
    static constexpr const char* kVariables[] = {"XDG_CONFIG_HOME",
                                                 "XDG_DATA_HOME",
                                                 "XDG_DATA_DIRS",
                                                 "XDG_CONFIG_DIRS",
                                                 "XDG_CURRENT_DESKTOP",
                                                 "DESKTOP_SESSION",
                                                 "KDE_FULL_SESSION",
                                                 "GNOME_DESKTOP_SESSION_ID",
                                                 "BROWSER",
                                                 "DISPLAY",
                                                 "WAYLAND_DISPLAY"};
    QTemporaryDir m_dir;
    QList<QByteArray> m_saved;
    QString m_received;
};

void answerAddress(TestSeams& seams, const QString& address) {
    seams.modal.onNext([address](forms::Form& f) {
        auto* w = qobject_cast<frmEmail*>(&f);
        QTest::keyClicks(child<QLineEdit>(*w, "tMailTo"), address);
        QTest::mouseClick(child<QPushButton>(*w, "cmdOK"), Qt::LeftButton);
    });
}

} // namespace

void TestMailChain::fromTheViewersCommandToTheServer() {
    TestSeams seams;
    SmtpSink sink;
    START_SINK(sink);
    NEED_MSMTP(sink);
    FakePasswordPrompt prompt;
    platform::MailSystem mail(seams.dir() + u"/velmora-mail.ini"_s, prompt, sink.msmtpProgram(),
                              sink.msmtpArguments());
    platform::mailTransport.install(&mail);
    seams.modal.onNext([](forms::Form& f) {
        auto* w = qobject_cast<frmEmail*>(&f);
        QTest::keyClicks(child<QLineEdit>(*w, "tMailTo"), u" totos@example.com"_s);
        QTest::mouseClick(child<QPushButton>(*w, "cmdOK"), Qt::LeftButton);
    });
    QVERIFY(sendJoke(kJoke));
    const auto messages = sink.messages();
    QCOMPARE(messages.size(), 1);
    QCOMPARE(jsonStrings(messages[0][u"rcpt_tos"_s]), QStringList{u"totos@example.com"_s});
    QCOMPARE(jsonStrings(messages[0][u"to_names"_s]), QStringList{u" totos@example.com"_s});
    QCOMPARE(messages[0][u"subject"_s].toString(), u"Anekdoto apo periodiko ZOLT"_s);
    QCOMPARE(QString::fromUtf8(SmtpSink::bodyOf(messages[0])), QString(kJoke).replace(u"\n"_s, u"\r\n"_s));
    QVERIFY(seams.messages.shown.empty());
    QCOMPARE(seams.modal.shown, QStringList{u"frmEmail"_s});
}

// No sendmail program and no mail settings: the mail program registered for mailto: on this desktop
// gets the joke, and the reader is told so once.
void TestMailChain::withoutMailSetUpTheDesktopsMailProgramGetsIt() {
    if (QStandardPaths::findExecutable(u"xdg-open"_s).isEmpty())
        QSKIP("xdg-open (xdg-utils) is not installed");
    PrivateDesktop desktop;
    QVERIFY(desktop.registerMailProgram());
    TestSeams seams;
    FakePasswordPrompt prompt;
    platform::XdgOpener opener;
    platform::desktopOpener.install(&opener);
    platform::MailSystem mail(seams.dir() + u"/velmora-mail.ini"_s, prompt, seams.dir() + u"/no-sendmail"_s,
                              {u"-t"_s});
    platform::mailTransport.install(&mail);

    QStringList notices;
    for (int sending = 1; sending <= 2; ++sending) {
        answerAddress(seams, u" totos@example.com"_s);
        QString notice;
        QVERIFY(sendJoke(kJoke, &notice));
        notices << notice;
        const QByteArray got = desktop.received();
        QVERIFY2(got.startsWith("mailto:totos@example.com?"), got.constData());
        const QUrlQuery query(QString::fromLatin1(got.mid(got.indexOf('?') + 1)));
        QCOMPARE(query.queryItemValue(u"subject"_s, QUrl::FullyDecoded), u"Anekdoto apo periodiko ZOLT"_s);
        QCOMPARE(query.queryItemValue(u"body"_s, QUrl::FullyDecoded),
                 QString(kJoke).replace(u"\n"_s, u"\r\n"_s));
        // Nothing but percent-encoded UTF-8 on the way.
        for (char c : got)
            QVERIFY2(uchar(c) < 128 && c != ' ' && c != '\n', got.constData());
    }
    // Said once, and without a box that the mail program's window would cover.
    QVERIFY(seams.messages.shown.empty());
    QCOMPARE(notices, (QStringList{u"Το ανέκδοτο δόθηκε στο πρόγραμμα αλληλογραφίας του υπολογιστή. "
                                   "Στείλτε το από το παράθυρο που άνοιξε εκείνο."_s,
                                   QString()}));
    QCOMPARE(seams.modal.shown, (QStringList{u"frmEmail"_s, u"frmEmail"_s}));
    platform::desktopOpener.install(nullptr);
}

void TestMailChain::withoutAnyMailProgramTheErrorNamesTheSettingsFolder() {
    if (QStandardPaths::findExecutable(u"xdg-open"_s).isEmpty())
        QSKIP("xdg-open (xdg-utils) is not installed");
    PrivateDesktop desktop; // nothing registered for mailto:
    TestSeams seams;
    FakePasswordPrompt prompt;
    platform::XdgOpener opener;
    platform::desktopOpener.install(&opener);
    const QString settingsDir = QDir::homePath() + u"/.config/velmora"_s;
    platform::MailSystem mail(settingsDir + u"/velmora-mail.ini"_s, prompt, seams.dir() + u"/no-sendmail"_s,
                              {u"-t"_s});
    platform::mailTransport.install(&mail);
    answerAddress(seams, u"totos@example.com"_s);
    QString msg, descr;
    seams.modal.onNext([&](forms::Form& f) {
        auto* w = qobject_cast<frmError*>(&f);
        QVERIFY(w);
        msg = child<QPlainTextEdit>(*w, "rErrorMsg")->toPlainText();
        descr = child<QPlainTextEdit>(*w, "rErrorDescr")->toPlainText();
        QTest::mouseClick(child<QPushButton>(*w, "cmdOK"), Qt::LeftButton);
    });
    QVERIFY(!sendJoke(kJoke));
    QCOMPARE(msg,
             u"Το ανέκδοτο δεν στάλθηκε. Δεν βρέθηκε πρόγραμμα αλληλογραφίας σε αυτόν τον υπολογιστή."_s);
    QVERIFY2(descr.contains(u"velmora-mail.ini στον φάκελο ~/.config/velmora."_s), qPrintable(descr));
    QVERIFY2(descr.contains(u"Η επιφάνεια εργασίας δεν έχει πρόγραμμα για τις διευθύνσεις mailto:."_s),
             qPrintable(descr));
    QVERIFY(seams.messages.shown.empty());
    platform::desktopOpener.install(nullptr);
}

// A joke of 1 MB: as one mailto: request it is far past what the kernel lets one argument hold
// (128 KiB), so the mail program is given its start, cut where a sentence ends, with the note; the
// reader hears that it was cut and how to send it whole, never that no mail program is there.
void TestMailChain::aJokeTooLongForTheMailProgramGoesCut() {
    if (QStandardPaths::findExecutable(u"xdg-open"_s).isEmpty())
        QSKIP("xdg-open (xdg-utils) is not installed");
    PrivateDesktop desktop;
    QVERIFY(desktop.registerMailProgram());
    TestSeams seams;
    FakePasswordPrompt prompt;
    platform::XdgOpener opener;
    platform::desktopOpener.install(&opener);
    platform::MailSystem mail(seams.dir() + u"/velmora-mail.ini"_s, prompt, seams.dir() + u"/no-sendmail"_s,
                              {u"-t"_s});
    platform::mailTransport.install(&mail);
    QString joke;
    for (int i = 1; joke.size() < 1024 * 1024; ++i)
        joke += u"Ο Τοτός ρωτά για %1η φορά τη δασκάλα.\n"_s.arg(i);

    answerAddress(seams, u"totos@example.com"_s);
    QVERIFY(sendJoke(joke));
    const QByteArray got = desktop.received();
    QVERIFY2(got.startsWith("mailto:totos@example.com?"), got.left(200).constData());
    QVERIFY(got.size() <= platform::kMaxMailtoBytes);
    const QUrlQuery query(QString::fromLatin1(got.mid(got.indexOf('?') + 1)));
    const QString body = query.queryItemValue(u"body"_s, QUrl::FullyDecoded).replace(u"\r\n"_s, u"\n"_s);
    QVERIFY(body.endsWith(platform::mailtoCutNote()));
    const QString start = body.chopped(platform::mailtoCutNote().size());
    QVERIFY2(joke.startsWith(start) && start.endsWith(u"τη δασκάλα."_s), qPrintable(start.right(60)));
    QVERIFY(start.size() > 1000);
    QCOMPARE(seams.modal.shown, QStringList{u"frmEmail"_s}); // no error window
    QCOMPARE(seams.messages.shown.size(), size_t(1));
    QVERIFY2(
        seams.messages.shown[0].text.startsWith(u"Το ανέκδοτο είναι πολύ μεγάλο για να δοθεί ολόκληρο"_s),
        qPrintable(seams.messages.shown[0].text));
    QVERIFY(seams.messages.shown[0].text.contains(u"velmora-mail.ini"_s));
    platform::desktopOpener.install(nullptr);
}

QTEST_MAIN(TestMailChain)
#include "tst_mailchain.moc"
