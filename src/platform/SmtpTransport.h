// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/MailSettings.h"
#include "platform/MailTransport.h"

namespace platform {

// SMTP through libcurl to the server the reader named, with STARTTLS or TLS from the start and
// the server's certificate checked. The password lives only in this object.
class SmtpTransport : public MailTransport {
public:
    SmtpTransport(MailSettings settings, QString fromAddress, QString password);
    MailResult send(const MailMessage& message) override;

private:
    MailSettings m_settings;
    QString m_from;
    QString m_password;
};

} // namespace platform
