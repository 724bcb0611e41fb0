// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/PasswordPrompt.h"

#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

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

// The strings of a JSON array the server wrote (recipients, names).
QStringList jsonStrings(const QJsonValue& v);

// Answers the mail system's password question from a queue and counts the questions.
class FakePasswordPrompt : public platform::PasswordPrompt {
public:
    QList<std::optional<QString>> answers;
    QStringList asked; // "user@server" of every question
    std::optional<QString> askPassword(const QString& server, const QString& user) override;
};

// Skips the test when the loopback server cannot run, or when msmtp is not installed.
#define START_SINK(sink, ...)                                                                                \
    do {                                                                                                     \
        const QString why = (sink).start(__VA_ARGS__);                                                       \
        if (!why.isEmpty())                                                                                  \
            QSKIP(qPrintable(u"no loopback SMTP server: "_s + why));                                         \
    } while (false)

#define NEED_MSMTP(sink)                                                                                     \
    do {                                                                                                     \
        if ((sink).msmtpProgram().isEmpty())                                                                 \
            QSKIP("msmtp is not installed (Debian package msmtp): no sendmail-compatible program to test");  \
    } while (false)
