// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/MailTransport.h"

#include <QStringList>

namespace platform {

class PasswordPrompt;

// The program's mail transport, and the one place that chooses how a message travels: the mail
// settings file read afresh at each sending names an SMTP server, or the system's mail program
// carries it. The SMTP password is asked once per run and held in memory only; a password the
// server refuses is forgotten, so the next sending asks again.
class MailSystem : public MailTransport {
public:
    MailSystem(QString settingsPath, PasswordPrompt& prompt, QString sendmailProgram,
               QStringList sendmailArguments);
    MailSystem(QString settingsPath, PasswordPrompt& prompt);

    MailResult send(const MailMessage& message) override;

private:
    QString m_settingsPath;
    PasswordPrompt& m_prompt;
    QString m_sendmailProgram;
    QStringList m_sendmailArguments;
    QString m_passwordFor; // server and user the kept password belongs to
    QString m_password;
};

} // namespace platform
