// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/MailTransport.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace platform {

// The message as RFC 5322 text with CR LF line ends: MIME 1.0, text/plain in UTF-8, base64 body
// (Greek and any line arrives intact through every mail system), RFC 2047 encoded words for a
// subject or a display name that is not plain ASCII.
QByteArray renderMessage(const MailMessage& message, const QString& fromAddress, const QDateTime& date,
                         const QString& messageId);

// The same, dated now and with a fresh message id.
QByteArray renderMessage(const MailMessage& message, const QString& fromAddress);

// "<unique@domain-of-the-sender>"
QString newMessageId(const QString& fromAddress);

// RFC 5322 date, English names whatever the locale: "Tue, 05 Mar 2024 09:04:01 +0200".
QByteArray rfc5322Date(const QDateTime& date);

// The message as a mailto: request (RFC 6068) for the desktop's mail program: the address, the
// subject and the body (line breaks as CR LF) as percent-encoded UTF-8, nothing left unencoded
// but letters, digits, "-._~" and the address's "@".
QByteArray mailtoUrl(const MailMessage& message);

// The longest mailto: request handed to the desktop's mail program. The kernel refuses any one
// argument of a program over 128 KiB (MAX_ARG_STRLEN), and the opener and the mail program pass the
// request on inside arguments of their own: room is left for them.
inline constexpr qsizetype kMaxMailtoBytes = 96 * 1024;

// What is said at the end of a joke cut to fit a mailto: request.
QString mailtoCutNote();

struct MailtoRequest {
    QByteArray url;
    bool cut = false; // the body was cut and mailtoCutNote() ends it
};

// mailtoUrl(message), or, when that is longer than maxBytes, the request for the body cut at the last
// sentence end (or, failing one near the cut, the last blank) that lets the request with the note
// fit.
MailtoRequest fittingMailtoUrl(const MailMessage& message, qsizetype maxBytes = kMaxMailtoBytes);

// The body in canonical form: every line break as CR LF, no NUL, UTF-8.
QByteArray canonicalBody(const QString& body);

} // namespace platform
