// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SmtpSink.h"

#include "forms/email/JokeMail.h"
#include "forms/email/frmEmail.h"
#include "platform/MailSystem.h"
#include "support/TestSeams.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {
const QString kJoke =
    u"Ο Τοτός ρωτά τη δασκάλα:\n«Κυρία, μπορεί να τιμωρηθεί κανείς για κάτι που δεν έκανε;»\n"
    "«Όχι βέβαια!»\n«Ωραία, γιατί δεν έκανα την εργασία μου.»\n\n.\n  με κενά στο τέλος  "_s;
}

// The viewer's e-mail command end to end: the window, the system's mail program, a real server.
class TestMailChain : public QObject {
    Q_OBJECT
private slots:
    void fromTheViewersCommandToTheServer();
};

void TestMailChain::fromTheViewersCommandToTheServer() {
    TestSeams seams;
    SmtpSink sink;
    START_SINK(sink);
    NEED_MSMTP(sink);
    FakePasswordPrompt prompt;
    platform::MailSystem mail(seams.dir() + u"/velmora-mail.ini"_s, prompt, sink.msmtpProgram(),
                              sink.msmtpArguments());
    platform::setMailTransport(&mail);
    seams.modal.onNext([](Form& f) {
        auto* w = qobject_cast<frmEmail*>(&f);
        QTest::keyClicks(w->tMailTo, u" totos@example.com"_s);
        QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    });
    QVERIFY(forms::SendJoke(kJoke));
    const auto messages = sink.messages();
    QCOMPARE(messages.size(), 1);
    QCOMPARE(jsonStrings(messages[0][u"rcpt_tos"_s]), QStringList{u"totos@example.com"_s});
    QCOMPARE(jsonStrings(messages[0][u"to_names"_s]), QStringList{u" totos@example.com"_s});
    QCOMPARE(messages[0][u"subject"_s].toString(), u"Anekdoto apo periodiko ZOLT"_s);
    QCOMPARE(QString::fromUtf8(SmtpSink::bodyOf(messages[0])), QString(kJoke).replace(u"\n"_s, u"\r\n"_s));
    QVERIFY(seams.messages.shown.empty());
    QCOMPARE(seams.modal.shown, QStringList{u"frmEmail"_s});
}

QTEST_MAIN(TestMailChain)
#include "tst_mailchain.moc"
