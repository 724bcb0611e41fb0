// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/MailTransport.h"

#include <QStringList>

namespace platform {

class PasswordPrompt;

// The program's mail transport, and the one place that chooses how a message travels: the mail
// settings file read afresh at each sending names an SMTP server, or the system's mail program
// carries it, or, when the system has none, the desktop's mail program is asked to send it (a
// mailto: request through the desktop's opener). The SMTP password is asked once per run and held
// in memory only; a password the server refuses is forgotten, so the next sending asks again.
class MailSystem : public MailTransport {
public:
    MailSystem(QString settingsPath, PasswordPrompt& prompt, QString sendmailProgram,
               QStringList sendmailArguments);
    MailSystem(QString settingsPath, PasswordPrompt& prompt);

    MailResult send(const MailMessage& message) override;

private:
    MailResult handToDesktop(const MailMessage& message);

    QString m_settingsPath;
    PasswordPrompt& m_prompt;
    QString m_sendmailProgram;
    QStringList m_sendmailArguments;
    QString m_passwordFor; // server and user the kept password belongs to
    QString m_password;
    bool m_toldHandedOver = false; // the reader hears once per run that the mail program sends
};

// Where mail is set up, for the reader: the folder that holds (or would hold) the mail settings
// file, written with ~ for the home folder, and what can be done there.
QString mailSetupHint(const QString& settingsPath);

} // namespace platform
