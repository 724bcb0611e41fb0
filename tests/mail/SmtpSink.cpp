// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SmtpSink.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::Literals::StringLiterals;

namespace {
// Debian's interpreter, which has Debian's aiosmtpd; the python3 first on PATH may not.
const QString kPython = u"/usr/bin/python3"_s;
// msmtpProgram returns this path only when it is executable; otherwise it returns an empty string,
// which NEED_MSMTP turns into a skip.
const QString kMsmtp = u"/usr/bin/msmtp"_s;
} // namespace

// Closes the server's standard input, then waits up to 10 seconds for it to end. Only if it is
// still running is it killed, with a further 5-second wait.
SmtpSink::~SmtpSink() {
    if (m_server.state() != QProcess::NotRunning) {
        m_server.closeWriteChannel();
        if (!m_server.waitForFinished(10'000)) {
            m_server.kill();
            m_server.waitForFinished(5'000);
        }
    }
}

// Returns a reason at the first failing check: the interpreter, then the aiosmtpd import, then the
// temporary folder. A user and password are passed to the script only when a user is given.
QString SmtpSink::start(const QString& user, const QString& password) {
    if (!QFileInfo(kPython).isExecutable())
        return u"/usr/bin/python3 is not installed"_s;
    if (QProcess::execute(kPython, {u"-c"_s, u"import aiosmtpd"_s}) != 0)
        return u"aiosmtpd is missing for /usr/bin/python3 (Debian package python3-aiosmtpd)"_s;
    if (!m_dir.isValid())
        return u"no temporary folder"_s;
    QStringList args{QStringLiteral(VELMORA_SOURCE_DIR "/tests/mail/smtp_sink.py"), m_dir.path()};
    if (!user.isEmpty())
        args << user << password;
    m_server.setProcessChannelMode(QProcess::SeparateChannels);
    m_server.start(kPython, args);
    if (!m_server.waitForStarted(10'000))
        return u"the test SMTP server did not start: "_s + m_server.errorString();
    // Blocks until a whole line is on standard output. Each wait may take up to 20 seconds, and on
    // a timeout the server's standard error becomes the reason.
    while (!m_server.canReadLine()) {
        if (!m_server.waitForReadyRead(20'000))
            return u"the test SMTP server did not get ready: "_s +
                   QString::fromUtf8(m_server.readAllStandardError());
    }
    const QByteArray line = m_server.readLine().trimmed();
    if (!line.startsWith("READY "))
        return u"the test SMTP server said: "_s + QString::fromUtf8(line);
    // The port follows the six characters of "READY ", so "READY 40123" gives 40123; text that is
    // not a number gives port 0.
    m_port = line.mid(6).toInt();
    return {};
}

QString SmtpSink::url() const {
    return u"smtp://127.0.0.1:%1"_s.arg(m_port);
}

// Files are read in name order, unreadable ones are skipped, and a file that is not valid JSON
// gives an empty object.
QList<QJsonObject> SmtpSink::messages() const {
    QList<QJsonObject> list;
    const QDir dir(m_dir.path());
    for (const QString& name : dir.entryList({u"*.json"_s}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(name));
        if (f.open(QIODevice::ReadOnly))
            list << QJsonDocument::fromJson(f.readAll()).object();
    }
    return list;
}

// Reads one JSON object per line and skips blank lines; if the file is missing, the list of
// attempts is empty.
QList<QJsonObject> SmtpSink::authAttempts() const {
    QList<QJsonObject> list;
    QFile f(QDir(m_dir.path()).filePath(u"auth.jsonl"_s));
    if (!f.open(QIODevice::ReadOnly))
        return list;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (!line.trimmed().isEmpty())
            list << QJsonDocument::fromJson(line).object();
    return list;
}

QString SmtpSink::msmtpProgram() const {
    return QFileInfo(kMsmtp).isExecutable() ? kMsmtp : QString();
}

QStringList SmtpSink::msmtpArguments(int port) {
    // Port 0 means the sink's own port. Each port gets its own file, so the arguments for port 9
    // do not overwrite the sink's configuration. The file is readable and writable only by its
    // owner. With -t, recipients are read from the message headers, and with -i, a lone dot does
    // not end the input.
    const QString rc = QDir(m_dir.path()).filePath(u"msmtprc-%1"_s.arg(port ? port : m_port));
    QFile f(rc);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        f.write(u"account default\nhost 127.0.0.1\nport %1\nauth off\ntls off\nfrom envelope@velmora.test\n"
                "syslog off\n"_s.arg(port ? port : m_port)
                    .toUtf8());
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    return {u"-C"_s, rc, u"-t"_s, u"-i"_s};
}

QByteArray SmtpSink::bodyOf(const QJsonObject& message) {
    // The body is stored as base64 text, so its raw bytes, including CR LF, come back exactly.
    return QByteArray::fromBase64(message.value(u"body"_s).toString().toLatin1());
}

// Records every question as user@server before answering. Once the queue is empty, the answer is
// nullopt, which means the reader declined.
std::optional<QString> FakePasswordPrompt::askPassword(const QString& server, const QString& user) {
    asked << user + u'@' + server;
    if (answers.isEmpty())
        return std::nullopt;
    return answers.takeFirst();
}

QStringList jsonStrings(const QJsonValue& v) {
    QStringList list;
    for (const QJsonValue& item : v.toArray())
        list << item.toString();
    return list;
}
