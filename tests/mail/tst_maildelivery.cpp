// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SmtpSink.h"
#include "platform/MailSystem.h"
#include "platform/SendmailTransport.h"
#include "platform/SmtpTransport.h"
#include "support/Files.h"
#include "support/PlatformSeams.h"

#include <QFile>
#include <QJsonArray>
#include <QSysInfo>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// The text has Greek letters, a line holding only a dot, and a last line with blanks at both ends:
// content a transport must pass through unchanged.
const QString kJoke =
    u"Ο Τοτός ρωτά τη δασκάλα:\n«Κυρία, μπορεί να τιμωρηθεί κανείς για κάτι που δεν έκανε;»\n"
    "«Όχι βέβαια!»\n«Ωραία, γιατί δεν έκανα την εργασία μου.»\n\n.\n  με κενά στο τέλος  "_s;
// The same text as the recipient must get it: UTF-8 with CR LF line breaks.
const QByteArray kJokeOnTheWire =
    "\xce\x9f \xce\xa4\xce\xbf\xcf\x84\xcf\x8c\xcf\x82 \xcf\x81\xcf\x89\xcf\x84\xce\xac \xcf\x84\xce\xb7 "
    "\xce\xb4\xce\xb1\xcf\x83\xce\xba\xce\xac\xce\xbb\xce\xb1:\r\n";

enum class Kind { Sendmail, Smtp };

// The sendmail row runs msmtp configured for the sink; the SMTP row talks to the sink's URL with
// STARTTLS turned off.
std::unique_ptr<platform::MailTransport> transportFor(Kind kind, SmtpSink& sink) {
    if (kind == Kind::Sendmail)
        return std::make_unique<platform::SendmailTransport>(u"sender@velmora.test"_s, sink.msmtpProgram(),
                                                             sink.msmtpArguments());
    platform::MailSettings settings;
    settings.server = QUrl(sink.url());
    settings.startTls = false;
    return std::make_unique<platform::SmtpTransport>(settings, u"sender@velmora.test"_s, QString());
}

// The second argument is the display name; the subject and body are the same for every message.
platform::MailMessage joke(const QString& address, const QString& name) {
    return {address, name, u"Anekdoto apo periodiko ZOLT"_s, kJoke};
}

} // namespace

class TestMailDelivery : public QObject {
    Q_OBJECT
private slots:
    void deliversTheJokeIntact_data();
    void deliversTheJokeIntact();
    void twoSendingsReachOnlyTheirOwnAddress_data();
    void twoSendingsReachOnlyTheirOwnAddress();
    void greekHeadersArriveDecoded();
    void refusedRecipientIsAFailure_data();
    void refusedRecipientIsAFailure();
    void unreachableServerIsAFailure_data();
    void unreachableServerIsAFailure();
    void missingMailProgramIsAFailure();
    void settingsChooseSmtpAndAskThePasswordOncePerRun();
    void refusedPasswordIsForgottenAndAskedAgain();
    void declinedPasswordSendsNothing();
    void withoutSettingsTheSystemMailProgramCarriesIt();
};

// Each shared test runs once per transport, and the other _data functions reuse these two rows.
void TestMailDelivery::deliversTheJokeIntact_data() {
    QTest::addColumn<Kind>("kind");
    QTest::newRow("system mail through msmtp") << Kind::Sendmail;
    QTest::newRow("SMTP through libcurl") << Kind::Smtp;
}

void TestMailDelivery::deliversTheJokeIntact() {
    QFETCH(Kind, kind);
    PlatformSeams seams;
    SmtpSink sink;
    // The sink is checked first, so a missing aiosmtpd skips both rows; only the sendmail row also
    // needs msmtp.
    START_SINK(sink);
    if (kind == Kind::Sendmail)
        NEED_MSMTP(sink);

    const auto transport = transportFor(kind, sink);
    const platform::MailResult result =
        transport->send(joke(u"eleni@example.com"_s, u"  eleni@example.com "_s));
    QVERIFY2(result.sent(), qPrintable(result.what + u'\n' + result.detail));

    const auto messages = sink.messages();
    QCOMPARE(messages.size(), 1);
    const QJsonObject m = messages.first();
    QCOMPARE(jsonStrings(m[u"rcpt_tos"_s]), QStringList{u"eleni@example.com"_s});
    QCOMPARE(jsonStrings(m[u"to_addresses"_s]), QStringList{u"eleni@example.com"_s});
    QCOMPARE(jsonStrings(m[u"to_names"_s]), QStringList{u"  eleni@example.com "_s});
    QCOMPARE(m[u"subject"_s].toString(), u"Anekdoto apo periodiko ZOLT"_s);
    QCOMPARE(m[u"from"_s].toString(), u"sender@velmora.test"_s);
    QCOMPARE(m[u"mime_version"_s].toString(), u"1.0"_s);
    QCOMPARE(m[u"content_type"_s].toString(), u"text/plain"_s);
    QCOMPARE(m[u"charset"_s].toString(), u"utf-8"_s);
    QVERIFY(!m[u"date"_s].toString().isEmpty());
    QVERIFY(m[u"message_id"_s].toString().startsWith(u'<'));
    // The server must report no defects while parsing the message.
    QCOMPARE(jsonStrings(m[u"defects"_s]), QStringList());

    const QByteArray body = SmtpSink::bodyOf(m);
    QVERIFY(body.startsWith(kJokeOnTheWire));
    // Replacing every line feed in the source text with CR LF gives the exact expected body, so
    // nothing was wrapped, trimmed or left dot-stuffed.
    QCOMPARE(QString::fromUtf8(body), QString(kJoke).replace(u"\n"_s, u"\r\n"_s));
    // A lone dot line is the end of data in SMTP; it must arrive as text.
    QVERIFY(body.contains("\r\n.\r\n  \xce\xbc\xce\xb5"));
}

void TestMailDelivery::twoSendingsReachOnlyTheirOwnAddress_data() {
    deliversTheJokeIntact_data();
}

void TestMailDelivery::twoSendingsReachOnlyTheirOwnAddress() {
    QFETCH(Kind, kind);
    PlatformSeams seams;
    SmtpSink sink;
    START_SINK(sink);
    if (kind == Kind::Sendmail)
        NEED_MSMTP(sink);

    const auto transport = transportFor(kind, sink);
    QVERIFY(transport->send(joke(u"first@example.com"_s, u"first@example.com"_s)).sent());
    QVERIFY(transport->send(joke(u"second@example.org"_s, u"second@example.org"_s)).sent());

    const auto messages = sink.messages();
    QCOMPARE(messages.size(), 2);
    QCOMPARE(jsonStrings(messages[0][u"rcpt_tos"_s]), QStringList{u"first@example.com"_s});
    QCOMPARE(jsonStrings(messages[0][u"to_addresses"_s]), QStringList{u"first@example.com"_s});
    QCOMPARE(jsonStrings(messages[1][u"rcpt_tos"_s]), QStringList{u"second@example.org"_s});
    QCOMPARE(jsonStrings(messages[1][u"to_addresses"_s]), QStringList{u"second@example.org"_s});
    // Each send must get its own message ID.
    QVERIFY(messages[0][u"message_id"_s] != messages[1][u"message_id"_s]);
}

void TestMailDelivery::greekHeadersArriveDecoded() {
    PlatformSeams seams;
    SmtpSink sink;
    START_SINK(sink);
    const auto transport = transportFor(Kind::Smtp, sink);
    // The subject is long and ends in a character outside the Basic Multilingual Plane, so it must
    // be split across several encoded words and rejoined exactly.
    const QString subject = u"Ανέκδοτο από το περιοδικό ZOLT — μια πολύ μεγάλη γραμμή θέματος που πρέπει να "
                            "χωριστεί σε πολλές κωδικοποιημένες λέξεις 😀"_s;
    // Short enough for one encoded word: Python's address parser keeps the blank between two.
    const QString name = u"Ελένη \"Λένα\" Π."_s;
    QVERIFY(transport->send({u"eleni@example.com"_s, name, subject, u"ά"_s}).sent());
    const QJsonObject m = sink.messages().value(0);
    QCOMPARE(m[u"subject"_s].toString(), subject);
    QCOMPARE(jsonStrings(m[u"to_names"_s]), QStringList{name});
    // A one-character body must arrive as its two UTF-8 bytes.
    QCOMPARE(SmtpSink::bodyOf(m), QByteArray("\xce\xac"));
}

void TestMailDelivery::refusedRecipientIsAFailure_data() {
    deliversTheJokeIntact_data();
}

void TestMailDelivery::refusedRecipientIsAFailure() {
    QFETCH(Kind, kind);
    PlatformSeams seams;
    SmtpSink sink;
    START_SINK(sink);
    if (kind == Kind::Sendmail)
        NEED_MSMTP(sink);
    const auto transport = transportFor(kind, sink);
    // The sink refuses this recipient: the send must fail and nothing may be stored.
    const platform::MailResult result = transport->send(joke(u"refuse.me@example.com"_s, {}));
    QVERIFY(!result.sent());
    QCOMPARE(result.status, platform::MailResult::Status::Failed);
    QVERIFY(!result.what.isEmpty());
    // The SMTP transport reports the server's reply code 550 exactly; through msmtp, only a
    // nonzero code is required.
    if (kind == Kind::Smtp)
        QCOMPARE(result.code, u"550"_s);
    else
        QVERIFY2(result.code.toInt() != 0, qPrintable(result.code));
    QVERIFY2(result.detail.contains(u"550"_s) || result.detail.contains(u"unavailable"_s),
             qPrintable(result.detail));
    QCOMPARE(sink.messages().size(), 0);
}

void TestMailDelivery::unreachableServerIsAFailure_data() {
    deliversTheJokeIntact_data();
}

void TestMailDelivery::unreachableServerIsAFailure() {
    QFETCH(Kind, kind);
    PlatformSeams seams;
    SmtpSink sink;
    // No sink is started here; the sendmail row still needs msmtp, which is pointed at port 9.
    if (kind == Kind::Sendmail)
        NEED_MSMTP(sink);
    // Port 9 on loopback: nothing listens there (the discard service is never installed here).
    std::unique_ptr<platform::MailTransport> transport;
    if (kind == Kind::Sendmail) {
        transport = std::make_unique<platform::SendmailTransport>(
            u"sender@velmora.test"_s, sink.msmtpProgram(), sink.msmtpArguments(9));
    } else {
        platform::MailSettings settings;
        settings.server = QUrl(u"smtp://127.0.0.1:9"_s);
        settings.startTls = false;
        transport = std::make_unique<platform::SmtpTransport>(settings, u"sender@velmora.test"_s, QString());
    }
    const platform::MailResult result = transport->send(joke(u"eleni@example.com"_s, {}));
    QCOMPARE(result.status, platform::MailResult::Status::Failed);
    QVERIFY(!result.what.isEmpty());
    QVERIFY2(!result.detail.isEmpty(), "the mail system's own words are kept");
}

void TestMailDelivery::missingMailProgramIsAFailure() {
    PlatformSeams seams;
    // The hint is built from the settings path, and the failure must name the missing program in
    // what and the settings folder in detail.
    platform::SendmailTransport transport(u"sender@velmora.test"_s, seams.dir() + u"/no-such-sendmail"_s,
                                          platform::SendmailTransport::defaultArguments(),
                                          platform::mailSetupHint(seams.dir() + u"/velmora-mail.ini"_s));
    const platform::MailResult result = transport.send(joke(u"eleni@example.com"_s, {}));
    QCOMPARE(result.status, platform::MailResult::Status::Failed);
    QVERIFY(result.what.contains(seams.dir() + u"/no-such-sendmail"_s));
    // What can be set up, in Greek, naming the folder that holds the mail settings.
    QVERIFY2(result.detail.contains(u"velmora-mail.ini στον φάκελο "_s + seams.dir() + u'.'),
             qPrintable(result.detail));
}

void TestMailDelivery::settingsChooseSmtpAndAskThePasswordOncePerRun() {
    PlatformSeams seams;
    SmtpSink sink;
    // The sink requires this user and password for authentication.
    START_SINK(sink, u"eleni"_s, u"μυστικό 1"_s);
    const QString settingsPath = seams.dir() + u"/velmora-mail.ini"_s;
    // The handwritten file has a comment line and blanks around each equals sign; it must be read
    // as written and never be rewritten.
    const QByteArray settings = u"# written by hand\nserver = %1\nstarttls = no\nuser = eleni\nfrom = "
                                "eleni@velmora.test\n"_s.arg(sink.url())
                                    .toUtf8();
    writeBytes(settingsPath, settings);
    FakePasswordPrompt prompt;
    prompt.answers << u"μυστικό 1"_s;
    // A sendmail program that does not exist: the settings must choose SMTP, or this fails.
    platform::MailSystem mail(settingsPath, prompt, seams.dir() + u"/no-sendmail"_s, {u"-t"_s});

    // Two sends with a single queued answer: the password is asked once and then reused, and each
    // send logs in, giving two successful authentication attempts.
    QVERIFY(mail.send(joke(u"a@example.com"_s, {})).sent());
    QVERIFY(mail.send(joke(u"b@example.com"_s, {})).sent());

    // The question names the user and the server URL, joined by the @ that FakePasswordPrompt
    // adds.
    QCOMPARE(prompt.asked, QStringList{u"eleni@smtp://127.0.0.1:%1"_s.arg(sink.port())});
    const auto messages = sink.messages();
    QCOMPARE(messages.size(), 2);
    QCOMPARE(messages[0][u"mail_from"_s].toString(), u"eleni@velmora.test"_s);
    QCOMPARE(messages[0][u"from"_s].toString(), u"eleni@velmora.test"_s);
    const auto attempts = sink.authAttempts();
    QCOMPARE(attempts.size(), 2);
    QVERIFY(attempts[0][u"ok"_s].toBool() && attempts[1][u"ok"_s].toBool());
    // The password is kept nowhere on disk: the settings file is as the reader wrote it.
    QFile f(settingsPath);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), settings);
}

void TestMailDelivery::refusedPasswordIsForgottenAndAskedAgain() {
    PlatformSeams seams;
    SmtpSink sink;
    START_SINK(sink, u"eleni"_s, u"σωστός"_s);
    const QString settingsPath = seams.dir() + u"/velmora-mail.ini"_s;
    writeBytes(settingsPath, u"server=%1\nstarttls=no\nuser=eleni\n"_s.arg(sink.url()).toUtf8());
    FakePasswordPrompt prompt;
    // The first answer is refused and must be dropped, so the second send asks again. That gives
    // two questions and one delivered message.
    prompt.answers << u"λάθος"_s << u"σωστός"_s;
    platform::MailSystem mail(settingsPath, prompt);

    const platform::MailResult first = mail.send(joke(u"a@example.com"_s, {}));
    QCOMPARE(first.status, platform::MailResult::Status::Failed);
    QVERIFY2(first.credentialsRefused, qPrintable(first.code + u" "_s + first.what + u" "_s + first.detail));
    // The refused password must not be echoed in the failure detail.
    QVERIFY(!first.detail.contains(u"λάθος"_s));
    QVERIFY(mail.send(joke(u"a@example.com"_s, {})).sent());
    QCOMPARE(prompt.asked.size(), 2);
    QCOMPARE(sink.messages().size(), 1);
}

void TestMailDelivery::declinedPasswordSendsNothing() {
    PlatformSeams seams;
    SmtpSink sink;
    START_SINK(sink, u"eleni"_s, u"x"_s);
    const QString settingsPath = seams.dir() + u"/velmora-mail.ini"_s;
    writeBytes(settingsPath, u"server=%1\nstarttls=no\nuser=eleni\n"_s.arg(sink.url()).toUtf8());
    FakePasswordPrompt prompt; // no answers: the reader declines
    platform::MailSystem mail(settingsPath, prompt);
    // The decline stops the send before any login, so the sink records neither an authentication
    // attempt nor a message.
    QCOMPARE(mail.send(joke(u"a@example.com"_s, {})).status, platform::MailResult::Status::Cancelled);
    QCOMPARE(sink.authAttempts().size(), 0);
    QCOMPARE(sink.messages().size(), 0);
}

void TestMailDelivery::withoutSettingsTheSystemMailProgramCarriesIt() {
    PlatformSeams seams;
    seams.user.name = u"eleni"_s;
    SmtpSink sink;
    START_SINK(sink);
    NEED_MSMTP(sink);
    FakePasswordPrompt prompt;
    // No settings file is written, so the given mail program carries the message and no password
    // is asked for.
    platform::MailSystem mail(seams.dir() + u"/velmora-mail.ini"_s, prompt, sink.msmtpProgram(),
                              sink.msmtpArguments());
    QVERIFY(mail.send(joke(u"a@example.com"_s, {})).sent());
    const QJsonObject m = sink.messages().value(0);
    QCOMPARE(jsonStrings(m[u"rcpt_tos"_s]), QStringList{u"a@example.com"_s});
    const QString host = QSysInfo::machineHostName();
    // The sender becomes user@host, falling back to localhost when the host name is empty.
    QCOMPARE(m[u"from"_s].toString(), u"eleni@"_s + (host.isEmpty() ? u"localhost"_s : host));
    QVERIFY(prompt.asked.isEmpty());
}

QTEST_MAIN(TestMailDelivery)
#include "tst_maildelivery.moc"
