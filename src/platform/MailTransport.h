// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/Seam.h"

#include <QString>

namespace platform {

// One plain-text message to one recipient, as the reader asked for it. The transport adds the
// sender, the date and the message id when it sends.
struct MailMessage {
    QString toAddress; // envelope address, one mailbox
    QString toName;    // display name of the recipient; may be empty
    QString subject;
    QString body; // line breaks as \n, \r\n or \r
};

// What became of one sending. A failure says what failed, for the reader, and carries the mail
// system's own words. A message handed over to the desktop's mail program is sent from there by the
// reader; what then says so, or is empty when the reader has been told already.
struct MailResult {
    enum class Status { Sent, HandedOver, Failed, Cancelled };
    Status status = Status::Failed;
    QString code;   // exit code, SMTP reply code or library code; may be empty
    QString what;   // what failed, in the reader's language
    QString detail; // the mail system's message, and what the reader can do
    bool credentialsRefused = false;

    bool sent() const { return status == Status::Sent; }
    static MailResult ok() { return {Status::Sent, {}, {}, {}, false}; }
    static MailResult handedOver(QString note) {
        return {Status::HandedOver, {}, std::move(note), {}, false};
    }
    static MailResult cancelled() { return {Status::Cancelled, {}, {}, {}, false}; }
    static MailResult failed(QString code, QString what, QString detail) {
        return {Status::Failed, std::move(code), std::move(what), std::move(detail), false};
    }
};

// Hands a message to a mail system. Returns once the mail system has taken the message or
// refused it; never reports a message as sent that it has not handed over.
class MailTransport {
public:
    virtual ~MailTransport() = default;
    virtual MailResult send(const MailMessage& message) = 0;
};

extern Seam<MailTransport> mailTransport;

} // namespace platform
