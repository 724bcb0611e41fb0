// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/MailAddress.h"
#include "platform/MailFormat.h"
#include "platform/MailSettings.h"
#include "support/Files.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <QUrlQuery>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace {

struct Parsed {
    QList<QPair<QByteArray, QByteArray>> headers; // name, unfolded value
    QByteArray body;
};

// Splits a message at the blank line and unfolds its headers, checking the line ends on the way.
Parsed parse(const QByteArray& message) {
    Parsed p;
    const qsizetype end = message.indexOf("\r\n\r\n");
    const QByteArray head = message.left(end);
    p.body = message.mid(end + 4);
    for (const QByteArray& line : head.split('\n')) {
        const QByteArray l = line.chopped(line.endsWith('\r') ? 1 : 0);
        if (l.startsWith(' ') || l.startsWith('\t'))
            p.headers.last().second += l;
        else
            p.headers.append({l.left(l.indexOf(':')), l.mid(l.indexOf(':') + 1).trimmed()});
    }
    return p;
}

QByteArray header(const Parsed& p, const QByteArray& name) {
    QByteArray value;
    int found = 0;
    for (const auto& [n, v] : p.headers)
        if (n.compare(name, Qt::CaseInsensitive) == 0) {
            value = v;
            ++found;
        }
    return found == 1 ? value : QByteArray("<" + QByteArray::number(found) + " times>");
}

// RFC 2047 decoding of B words in UTF-8; white space between adjacent encoded words is dropped.
QString decodeWords(const QByteArray& value) {
    QByteArray out;
    qsizetype i = 0;
    bool lastWasWord = false;
    QByteArray pendingSpace;
    while (i < value.size()) {
        if (value.mid(i).startsWith("=?UTF-8?B?")) {
            const qsizetype close = value.indexOf("?=", i + 10);
            if (!lastWasWord)
                out += pendingSpace;
            pendingSpace.clear();
            out += QByteArray::fromBase64(value.mid(i + 10, close - i - 10));
            i = close + 2;
            lastWasWord = true;
        } else if (value.at(i) == ' ' || value.at(i) == '\t') {
            pendingSpace += value.at(i++);
        } else {
            out += pendingSpace;
            pendingSpace.clear();
            out += value.at(i++);
            lastWasWord = false;
        }
    }
    return QString::fromUtf8(out + pendingSpace);
}

const QDateTime kDate(QDate(2024, 3, 5), QTime(9, 4, 1), QTimeZone(2 * 3600));

platform::MailMessage message(const QString& name, const QString& subject, const QString& body) {
    return {u"totos@example.com"_s, name, subject, body};
}

} // namespace

class TestMailFormat : public QObject {
    Q_OBJECT
private slots:
    void headersOfTheJoke();
    void linesEndInCrLfAndStayShort();
    void dateIsInEnglishWhateverTheLocale_data();
    void dateIsInEnglishWhateverTheLocale();
    void greekHeadersAreEncodedWords_data();
    void greekHeadersAreEncodedWords();
    void asciiNameIsQuoted();
    void headerTextCannotAddAHeader();
    void bodyRoundTrip_data();
    void bodyRoundTrip();
    void messageIdsDiffer();
    void checkAddress_data();
    void checkAddress();
    void defaultSender_data();
    void defaultSender();
    void settings_data();
    void settings();
    void settingsErrors_data();
    void settingsErrors();
    void mailtoRequest_data();
    void mailtoRequest();
    void longJokeIsCutToFitTheRequest_data();
    void longJokeIsCutToFitTheRequest();
    void settingsFileThatIsNoSmallFile_data();
    void settingsFileThatIsNoSmallFile();
};

void TestMailFormat::headersOfTheJoke() {
    const Parsed p = parse(
        platform::renderMessage(message(u" totos@example.com "_s, u"Anekdoto apo periodiko ZOLT"_s, u"Ένα"_s),
                                u"eleni@velmora.test"_s, kDate, u"<1234.velmora@velmora.test>"_s));
    QCOMPARE(header(p, "Date"), QByteArray("Tue, 05 Mar 2024 09:04:01 +0200"));
    QCOMPARE(header(p, "From"), QByteArray("eleni@velmora.test"));
    QCOMPARE(header(p, "To"), QByteArray("\" totos@example.com \" <totos@example.com>"));
    QCOMPARE(header(p, "Subject"), QByteArray("Anekdoto apo periodiko ZOLT"));
    QCOMPARE(header(p, "Message-ID"), QByteArray("<1234.velmora@velmora.test>"));
    QCOMPARE(header(p, "MIME-Version"), QByteArray("1.0"));
    QCOMPARE(header(p, "Content-Type"), QByteArray("text/plain; charset=UTF-8"));
    QCOMPARE(header(p, "Content-Transfer-Encoding"), QByteArray("base64"));
    for (const char* absent : {"Cc", "Bcc", "Reply-To"})
        QCOMPARE(header(p, absent), QByteArray("<0 times>"));
}

void TestMailFormat::linesEndInCrLfAndStayShort() {
    const QString longBody = QString(3000, u'ω') + u"\n"_s + QString(500, u'x');
    const QByteArray m = platform::renderMessage(message(QString(200, u'Ψ'), QString(300, u'λ'), longBody),
                                                 u"eleni@velmora.test"_s, kDate, u"<id@x>"_s);
    for (qsizetype i = 0; i < m.size(); ++i) {
        if (m[i] == '\n')
            QVERIFY2(i > 0 && m[i - 1] == '\r', "bare LF");
        if (m[i] == '\r')
            QVERIFY2(i + 1 < m.size() && m[i + 1] == '\n', "bare CR");
    }
    for (const QByteArray& line : m.split('\n'))
        QVERIFY2(line.size() <= 78 + 1, line.constData());
    for (char c : m)
        QVERIFY2(uchar(c) < 0x80, "the message is 7-bit");
}

void TestMailFormat::dateIsInEnglishWhateverTheLocale_data() {
    QTest::addColumn<QDateTime>("date");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("east of Greenwich") << kDate << QByteArray("Tue, 05 Mar 2024 09:04:01 +0200");
    QTest::newRow("half-hour west") << QDateTime(QDate(2025, 12, 28), QTime(23, 59, 59),
                                                 QTimeZone(-(3 * 3600 + 1800)))
                                    << QByteArray("Sun, 28 Dec 2025 23:59:59 -0330");
    QTest::newRow("UTC") << QDateTime(QDate(2000, 1, 1), QTime(0, 0), QTimeZone::utc())
                         << QByteArray("Sat, 01 Jan 2000 00:00:00 +0000");
}

void TestMailFormat::dateIsInEnglishWhateverTheLocale() {
    QFETCH(QDateTime, date);
    QFETCH(QByteArray, expected);
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Greek, QLocale::Greece));
    const QByteArray text = platform::rfc5322Date(date);
    QLocale::setDefault(before);
    QCOMPARE(text, expected);
}

void TestMailFormat::greekHeadersAreEncodedWords_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("short") << u"Ανέκδοτο"_s;
    QTest::newRow("long, over many words") << QString(7, u'x') +
                                                  u"Ο Τοτός και η δασκάλα του, ένα πολύ μεγάλο θέμα "
                                                  "με ελληνικά και English μαζί"_s;
    QTest::newRow("characters outside the basic plane") << QString(40, u'α') + u"😀😀😀😀😀😀😀😀😀😀😀😀"_s;
    QTest::newRow("quote in a Greek name") << u"Ελένη \"Λένα\""_s;
}

void TestMailFormat::greekHeadersAreEncodedWords() {
    QFETCH(QString, text);
    const Parsed p = parse(platform::renderMessage(message(text, text, {}), u"e@x.y"_s, kDate, u"<id@x>"_s));
    const QByteArray subject = header(p, "Subject");
    QVERIFY(subject.startsWith("=?UTF-8?B?"));
    QCOMPARE(decodeWords(subject), text);
    const QByteArray to = header(p, "To");
    QVERIFY(to.endsWith(" <totos@example.com>"));
    QCOMPARE(decodeWords(to.chopped(int(qstrlen(" <totos@example.com>")))), text);
    for (const QByteArray& word : subject.split(' '))
        QVERIFY2(word.size() <= 75, word.constData());
}

void TestMailFormat::asciiNameIsQuoted() {
    const Parsed p = parse(platform::renderMessage(message(u"Totos \"the\" \\great\\"_s, u"s"_s, {}),
                                                   u"e@x.y"_s, kDate, u"<id@x>"_s));
    QCOMPARE(header(p, "To"), QByteArray(R"("Totos \"the\" \\great\\" <totos@example.com>)"));
}

void TestMailFormat::headerTextCannotAddAHeader() {
    const QByteArray m = platform::renderMessage(
        message(u"x\r\nBcc: a@evil.example"_s, u"s\nBcc: b@evil.example"_s, u"body"_s), u"e@x.y"_s, kDate,
        u"<id@x>\r\nBcc: c@evil.example"_s);
    const Parsed p = parse(m);
    QCOMPARE(header(p, "Bcc"), QByteArray("<0 times>"));
    QCOMPARE(header(p, "Subject"), QByteArray("s Bcc: b@evil.example"));
}

void TestMailFormat::bodyRoundTrip_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("LF") << u"Ένα\nδύο"_s
                        << QByteArray("\xce\x88\xce\xbd\xce\xb1\r\n\xce\xb4\xcf\x8d\xce\xbf");
    QTest::newRow("CR LF stays") << u"α\r\nβ"_s << QByteArray("\xce\xb1\r\n\xce\xb2");
    QTest::newRow("lone CR") << u"α\rβ"_s << QByteArray("\xce\xb1\r\n\xce\xb2");
    QTest::newRow("blank lines, dot line, trailing blanks")
        << u"a\n\n.\n b  \n"_s << QByteArray("a\r\n\r\n.\r\n b  \r\n");
    QTest::newRow("empty") << QString() << QByteArray();
    QTest::newRow("final sigma and tonos") << u"ς ΐ ΰ"_s << QByteArray("\xcf\x82 \xce\x90 \xce\xb0");
    // Text may hold no NUL (RFC 2045): one read from a joke is left out, the rest goes as it is.
    QTest::newRow("NUL left out") << u"a"_s + QChar(0) + u"b\t"_s + QChar(0) << QByteArray("ab\t");
}

void TestMailFormat::bodyRoundTrip() {
    QFETCH(QString, text);
    QFETCH(QByteArray, expected);
    const Parsed p =
        parse(platform::renderMessage(message({}, u"s"_s, text), u"e@x.y"_s, kDate, u"<id@x>"_s));
    QByteArray encoded = p.body;
    for (const QByteArray& line : p.body.split('\n'))
        QVERIFY(line.size() <= 77);
    encoded.replace("\r\n", "");
    QCOMPARE(QByteArray::fromBase64(encoded, QByteArray::AbortOnBase64DecodingErrors), expected);
}

void TestMailFormat::messageIdsDiffer() {
    const QString a = platform::newMessageId(u"eleni@velmora.test"_s);
    const QString b = platform::newMessageId(u"eleni@velmora.test"_s);
    QVERIFY(a != b);
    QVERIFY(a.startsWith(u'<') && a.endsWith(u"@velmora.test>"_s));
    QVERIFY(platform::newMessageId(u"\"x\"@"_s).endsWith(u"@localhost>"_s));
}

void TestMailFormat::checkAddress_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("problem");
    QTest::addColumn<QString>("address");
    using P = platform::AddressProblem;
    QTest::newRow("plain") << u"totos@example.com"_s << int(P::None) << u"totos@example.com"_s;
    QTest::newRow("blanks around") << u"  totos@example.com "_s << int(P::None) << u"totos@example.com"_s;
    QTest::newRow("atext") << u"o'brien+zolt@mail.example.co.uk"_s << int(P::None)
                           << u"o'brien+zolt@mail.example.co.uk"_s;
    QTest::newRow("Greek domain") << u"x@ελληνικά.gr"_s << int(P::None) << u"x@xn--hxargifdar.gr"_s;
    QTest::newRow("empty") << QString() << int(P::Empty) << QString();
    QTest::newRow("blanks") << u"   "_s << int(P::Empty) << QString();
    QTest::newRow("LF") << u"a@b.c\n"_s << int(P::ControlCharacter) << QString();
    QTest::newRow("CR in blanks") << u" \r "_s << int(P::ControlCharacter) << QString();
    QTest::newRow("paragraph separator")
        << u"a@b.c"_s + QChar(0x2029) << int(P::ControlCharacter) << QString();
    QTest::newRow("two") << u"a@b.c,d@e.f"_s << int(P::NotOneAddress) << QString();
    QTest::newRow("two at signs") << u"a@b@c.d"_s << int(P::NotOneAddress) << QString();
    QTest::newRow("Greek local part") << u"ελένη@example.com"_s << int(P::NotOneAddress) << QString();
    QTest::newRow("leading dot") << u".a@b.c"_s << int(P::NotOneAddress) << QString();
    QTest::newRow("double dot") << u"a..b@b.c"_s << int(P::NotOneAddress) << QString();
    QTest::newRow("domain with blank") << u"a@b c"_s << int(P::NotOneAddress) << QString();
    QTest::newRow("domain ends in dot") << u"a@b.c."_s << int(P::NotOneAddress) << QString();
    QTest::newRow("domain label with hyphen at end") << u"a@b-.c"_s << int(P::NotOneAddress) << QString();
    QTest::newRow("bracket") << u"a@[127.0.0.1]"_s << int(P::NotOneAddress) << QString();
    QTest::newRow("local part of 65") << QString(65, u'a') + u"@b.c"_s << int(P::NotOneAddress) << QString();
}

void TestMailFormat::checkAddress() {
    QFETCH(QString, typed);
    QFETCH(int, problem);
    QFETCH(QString, address);
    const platform::CheckedAddress checked = platform::checkAddress(typed);
    QCOMPARE(int(checked.problem), problem);
    QCOMPARE(checked.address, address);
}

void TestMailFormat::defaultSender_data() {
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << u"eleni"_s << u"desk.example.org"_s << u"eleni@desk.example.org"_s;
    QTest::newRow("host without domain") << u"eleni"_s << u"desk"_s << u"eleni@desk"_s;
    QTest::newRow("no host") << u"eleni"_s << QString() << u"eleni@localhost"_s;
    QTest::newRow("login with blank") << u"Eleni P"_s << u"desk"_s << u"\"Eleni P\"@desk"_s;
    QTest::newRow("Greek login") << u"ελένη"_s << u"desk"_s << u"\"_____\"@desk"_s;
}

void TestMailFormat::defaultSender() {
    QFETCH(QString, login);
    QFETCH(QString, host);
    QFETCH(QString, expected);
    QCOMPARE(platform::defaultSender(login, host), expected);
}

void TestMailFormat::settings_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("server");
    QTest::addColumn<bool>("startTls");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("from");
    QTest::newRow("empty file: system mail") << QByteArray() << QString() << true << QString() << QString();
    QTest::newRow("only a sender") << QByteArray("from = eleni@example.com\r\n") << QString() << true
                                   << QString() << u"eleni@example.com"_s;
    QTest::newRow("smtps with login")
        << QByteArray("# mine\n; also a comment\n\nserver = smtps://mail.example.com:465\n"
                      "user = eleni@example.com\nfrom=eleni@example.com\n")
        << u"smtps://mail.example.com:465"_s << false << u"eleni@example.com"_s << u"eleni@example.com"_s;
    QTest::newRow("smtp, STARTTLS by default")
        << QByteArray("server = smtp://mail.example.com:587\nuser = ελένη\n")
        << u"smtp://mail.example.com:587"_s << true << u"ελένη"_s << QString();
    QTest::newRow("clear text to this machine")
        << QByteArray("server = smtp://127.0.0.1:2525/\nstarttls = no\nuser = eleni\n")
        << u"smtp://127.0.0.1:2525"_s << false << u"eleni"_s << QString();
    QTest::newRow("relay without login") << QByteArray("server = smtp://relay.example.com\nstarttls = no\n")
                                         << u"smtp://relay.example.com"_s << false << QString() << QString();
}

void TestMailFormat::settings() {
    QFETCH(QByteArray, text);
    QFETCH(QString, server);
    QFETCH(bool, startTls);
    QFETCH(QString, user);
    QFETCH(QString, from);
    const platform::MailSettingsRead read = platform::parseMailSettings(text);
    QCOMPARE(read.error, QString());
    QCOMPARE(read.settings.server.toString(), server);
    QCOMPARE(read.settings.usesSmtp(), !server.isEmpty());
    if (read.settings.usesSmtp())
        QCOMPARE(read.settings.startTls, startTls);
    QCOMPARE(read.settings.user, user);
    QCOMPARE(read.settings.from, from);
}

void TestMailFormat::settingsErrors_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("error");
    QTest::newRow("no equals sign") << QByteArray("server smtp://x\n")
                                    << u"γραμμή 1: αναμενόταν όνομα = τιμή"_s;
    QTest::newRow("unknown key") << QByteArray("\nport = 25\n") << u"γραμμή 2: άγνωστη ρύθμιση \"port\""_s;
    QTest::newRow("password in the file") << QByteArray("password = x\n") << u"γραμμή 1: άγνωστη ρύθμιση"_s;
    QTest::newRow("section") << QByteArray("[mail]\n") << u"γραμμή 1: αναμενόταν όνομα = τιμή"_s;
    QTest::newRow("twice") << QByteArray("from = a@b.c\nfrom = d@e.f\n")
                           << u"γραμμή 2: το from δίνεται δύο φορές"_s;
    QTest::newRow("empty value") << QByteArray("user =\n") << u"γραμμή 1: το user δεν έχει τιμή"_s;
    QTest::newRow("other scheme") << QByteArray("server = http://mail.example.com\n")
                                  << u"γραμμή 1: το server πρέπει να είναι"_s;
    QTest::newRow("no host") << QByteArray("server = smtp://\n") << u"γραμμή 1: το server πρέπει να είναι"_s;
    QTest::newRow("password in the URL") << QByteArray("server = smtps://eleni:secret@mail.example.com\n")
                                         << u"γραμμή 1: γράψτε το όνομα χρήστη στο user"_s;
    QTest::newRow("path") << QByteArray("server = smtp://mail.example.com/x\n")
                          << u"γραμμή 1: το server δεν παίρνει διαδρομή"_s;
    QTest::newRow("starttls word") << QByteArray("server = smtp://m.example.com\nstarttls = true\n")
                                   << u"γραμμή 2: το starttls πρέπει να είναι yes ή no"_s;
    QTest::newRow("starttls on smtps") << QByteArray("server = smtps://m.example.com\nstarttls = yes\n")
                                       << u"γραμμή 2: το starttls ισχύει μόνο για smtp://"_s;
    QTest::newRow("password in clear over the network")
        << QByteArray("server = smtp://m.example.com\nstarttls = no\nuser = eleni\n")
        << u"γραμμή 2: με starttls = no ο κωδικός θα περνούσε από το δίκτυο χωρίς κρυπτογράφηση"_s;
    QTest::newRow("127 as a name") << QByteArray(
                                          "server = smtp://127.evil.example\nstarttls = no\nuser = e\n")
                                   << u"γραμμή 2: με starttls = no"_s;
    QTest::newRow("user without server")
        << QByteArray("user = eleni\n") << u"γραμμή 1: το user χρειάζεται server"_s;
    QTest::newRow("bad sender") << QByteArray("from = Eleni <eleni@example.com>\n")
                                << u"γραμμή 1: το from πρέπει να είναι μία διεύθυνση"_s;
    QTest::newRow("not UTF-8") << QByteArray("user = \xe5\xeb\xdd\xed\xe7\n")
                               << u"το αρχείο δεν είναι κείμενο UTF-8"_s;
}

void TestMailFormat::settingsErrors() {
    QFETCH(QByteArray, text);
    QFETCH(QString, error);
    const platform::MailSettingsRead read = platform::parseMailSettings(text);
    QVERIFY2(read.error.startsWith(error), qPrintable(read.error));
    QVERIFY(!read.settings.usesSmtp());
}

// The request the desktop's mail program gets: every character that could end or split a field is
// encoded, Greek as percent-encoded UTF-8, line breaks as CR LF.
void TestMailFormat::mailtoRequest_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QByteArray>("url");
    QTest::newRow("plain") << u"a@example.com"_s << u"Anekdoto"_s << u"hi"_s
                           << QByteArray("mailto:a@example.com?subject=Anekdoto&body=hi");
    QTest::newRow("greek and line breaks")
        << u"a@example.com"_s << u"Γειά"_s << u"α\nβ\r\nγ"_s
        << QByteArray("mailto:a@example.com?subject=%CE%93%CE%B5%CE%B9%CE%AC"
                      "&body=%CE%B1%0D%0A%CE%B2%0D%0A%CE%B3");
    QTest::newRow("field separators in the text")
        << u"a+b@example.com"_s << u"a&b=c?"_s << u"50% #1 + x/y"_s
        << QByteArray("mailto:a%2Bb@example.com?subject=a%26b%3Dc%3F&body=50%25%20%231%20%2B%20x%2Fy");
}

void TestMailFormat::mailtoRequest() {
    QFETCH(QString, address);
    QFETCH(QString, subject);
    QFETCH(QString, body);
    QFETCH(QByteArray, url);
    platform::MailMessage m;
    m.toAddress = address;
    m.toName = u"Name"_s;
    m.subject = subject;
    m.body = body;
    QCOMPARE(platform::mailtoUrl(m), url);
}

// A joke too long for one mailto: request is cut where a sentence (or, failing one near the cut, a
// word) ends, and the note says so at its end; a joke that fits goes whole.
void TestMailFormat::longJokeIsCutToFitTheRequest_data() {
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("kept"); // what the request's body holds before the note; "" when whole
    const QString sentence = u"Ο Τοτός ρωτά τη δασκάλα κάτι πολύ σοβαρό. "_s;
    QString sentences;
    while (sentences.size() < 200'000)
        sentences += sentence;
    QTest::newRow("fits whole") << sentence << QString();
    QTest::newRow("1 MB of sentences") << sentences.repeated(5) << u"sentences"_s;
    QString words;
    while (words.size() < 300'000)
        words += u"λέξη "_s;
    QTest::newRow("words without a sentence end") << words << u"words"_s;
    QTest::newRow("one endless word") << QString(300'000, u'α') << u"word"_s;
}

void TestMailFormat::longJokeIsCutToFitTheRequest() {
    QFETCH(QString, body);
    QFETCH(QString, kept);
    platform::MailMessage m{u"totos@example.com"_s, {}, u"Anekdoto apo periodiko ZOLT"_s, body};
    const platform::MailtoRequest request = platform::fittingMailtoUrl(m);
    QVERIFY(request.url.size() <= platform::kMaxMailtoBytes);
    QCOMPARE(request.cut, !kept.isEmpty());
    const QUrlQuery query(QString::fromLatin1(request.url.mid(request.url.indexOf('?') + 1)));
    const QString got = query.queryItemValue(u"body"_s, QUrl::FullyDecoded).replace(u"\r\n"_s, u"\n"_s);
    if (kept.isEmpty()) {
        QCOMPARE(got, body);
        return;
    }
    QVERIFY(got.endsWith(platform::mailtoCutNote()));
    const QString start = got.chopped(platform::mailtoCutNote().size());
    QVERIFY(body.startsWith(start));
    // Close to the bound: at least half of what the request could hold.
    QVERIFY2(platform::mailtoUrl({m.toAddress, {}, m.subject, start}).size() > platform::kMaxMailtoBytes / 2,
             qPrintable(QString::number(start.size())));
    if (kept == u"sentences"_s)
        QVERIFY2(start.endsWith(u"σοβαρό."_s), qPrintable(start.right(40)));
    else if (kept == u"words"_s)
        QVERIFY2(start.endsWith(u"λέξη"_s) && body.at(start.size()) == u' ', qPrintable(start.right(40)));
    else
        QVERIFY(!start.isEmpty());
}

// The settings file as a FIFO, a link to an endless device, or far larger than a few lines: an error
// that says so at once, never a wait or a read without end.
void TestMailFormat::settingsFileThatIsNoSmallFile_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("error");
    QTest::newRow("fifo") << u"fifo"_s << u"δεν είναι κανονικό αρχείο"_s;
    QTest::newRow("link to /dev/zero") << u"zero"_s << u"δεν είναι κανονικό αρχείο"_s;
    QTest::newRow("folder") << u"folder"_s << u"δεν είναι κανονικό αρχείο"_s;
    QTest::newRow("1 MB of comments") << u"large"_s << u"το αρχείο είναι μεγαλύτερο από 64 KB"_s;
    QTest::newRow("missing") << u"missing"_s << QString();
}

void TestMailFormat::settingsFileThatIsNoSmallFile() {
    QFETCH(QString, kind);
    QFETCH(QString, error);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"velmora-mail.ini"_s);
    if (kind == u"fifo"_s)
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (kind == u"zero"_s)
        QVERIFY(QFile::link(u"/dev/zero"_s, path));
    else if (kind == u"folder"_s)
        QVERIFY(QDir().mkpath(path));
    else if (kind == u"large"_s)
        writeBytes(path, QByteArray("# a comment line\n").repeated(64 * 1024));
    const platform::MailSettingsRead read = platform::readMailSettings(path);
    QVERIFY2(error.isEmpty() ? read.error.isEmpty() : read.error.startsWith(error), qPrintable(read.error));
    QVERIFY(!read.settings.usesSmtp());
}

QTEST_MAIN(TestMailFormat)
#include "tst_mailformat.moc"
