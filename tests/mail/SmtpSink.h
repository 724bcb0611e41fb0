#pragma once

#include "platform/PasswordPrompt.h"

#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <optional>

// A real SMTP server on 127.0.0.1 (tests/mail/smtp_sink.py over Debian's aiosmtpd), started for
// one test and stopped with it. Every message it accepted is read back as the server decoded it.
class SmtpSink {
public:
    ~SmtpSink();

    // Empty on success, else why the server could not run (the test skips with that reason).
    QString start(const QString& user = {}, const QString& password = {});

    int port() const { return m_port; }
    QString url() const;
    QList<QJsonObject> messages() const;
    QList<QJsonObject> authAttempts() const;

    // msmtp configured for this server, as the sendmail-compatible program: program and arguments.
    // Empty program when msmtp is not installed.
    QString msmtpProgram() const;
    QStringList msmtpArguments(int port = 0);

    static QByteArray bodyOf(const QJsonObject& message);

private:
    QProcess m_server;
    QTemporaryDir m_dir;
    int m_port = 0;
};

// Answers the mail system's password question from a queue and counts the questions.
class FakePasswordPrompt : public platform::PasswordPrompt {
public:
    QList<std::optional<QString>> answers;
    QStringList asked; // "user@server" of every question
    std::optional<QString> askPassword(const QString& server, const QString& user) override;
};
