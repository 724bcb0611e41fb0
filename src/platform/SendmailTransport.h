// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/MailTransport.h"

#include <QStringList>

namespace platform {

// The system's mail: the message goes on the standard input of the sendmail-compatible program,
// which finds the recipient in the To header (-t) and keeps lines of a single dot (-i). The
// program is started directly, never through a shell.
class SendmailTransport : public MailTransport {
public:
    static constexpr char16_t kDefaultProgram[] = u"/usr/sbin/sendmail";
    static QStringList defaultArguments();

    // setupHint tells the reader how to set mail up when the program is missing or does not start.
    explicit SendmailTransport(QString fromAddress, QString program = QString::fromUtf16(kDefaultProgram),
                               QStringList arguments = defaultArguments(), QString setupHint = QString());
    MailResult send(const MailMessage& message) override;

private:
    QString m_from;
    QString m_program;
    QStringList m_arguments;
    QString m_setupHint;
};

} // namespace platform
