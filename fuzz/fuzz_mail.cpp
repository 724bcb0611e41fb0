// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The mail address check and the message formatter: "address NUL name NUL subject NUL sender NUL
// body". Whatever the fields hold, the message keeps its nine header fields, each on lines of its
// own; an address that passes the check is one mailbox.
#include "FuzzInput.h"
#include "platform/MailAddress.h"
#include "platform/MailFormat.h"

#include <QDateTime>
#include <QTimeZone>

#include <cstdlib>

using namespace Qt::Literals::StringLiterals;

namespace {

const QList<QByteArray> kFields{
    "Date: ",       "From: ",         "To: ",           "Subject: ",
    "Message-ID: ", "MIME-Version: ", "Content-Type: ", "Content-Transfer-Encoding: ",
    "X-Mailer: "};

void checkMessage(const QByteArray& message) {
    const qsizetype end = message.indexOf("\r\n\r\n");
    if (end < 0)
        std::abort();
    const QByteArray head = message.left(end + 2);
    // Line breaks only as CR LF.
    for (qsizetype i = 0; i < head.size(); ++i) {
        if (head.at(i) == '\r' && (i + 1 >= head.size() || head.at(i + 1) != '\n'))
            std::abort();
        if (head.at(i) == '\n' && (i == 0 || head.at(i - 1) != '\r'))
            std::abort();
        if (head.at(i) == '\0')
            std::abort();
    }
    // Each line starts a field, in order, or continues the one before with a blank.
    int field = 0;
    for (const QByteArray& line : head.chopped(2).split('\n')) {
        const QByteArray text = line.chopped(1);
        if (text.startsWith(' ')) {
            if (field == 0 || text.trimmed().isEmpty())
                std::abort();
            continue;
        }
        if (field >= kFields.size() || !text.startsWith(kFields.at(field)))
            std::abort();
        ++field;
    }
    if (field != kFields.size())
        std::abort();
    // The body is base64 on lines of at most 76 characters.
    for (const QByteArray& line : message.mid(end + 4).split('\n'))
        if (line.size() > 77 || line.contains(' '))
            std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096)
        return 0;
    const QList<QByteArray> parts = fuzzinput::fields(data, size, 5);
    const QString typed = QString::fromUtf8(parts[0]);
    const platform::CheckedAddress checked = platform::checkAddress(typed);
    if (checked.problem == platform::AddressProblem::None) {
        for (const QChar c : checked.address)
            if (platform::isControlCharacter(c) || c.isSpace() || c == u',' || c == u'<' || c == u'>' ||
                c == u'"' || c == u';' || c.unicode() > 0x7e)
                std::abort();
        if (checked.address.count(u'@') != 1)
            std::abort();
    }
    const QString sender = QString::fromUtf8(parts[3]);
    const QString from = platform::defaultSender(sender, sender.section(u'@', -1));
    for (const QChar c : from)
        if (platform::isControlCharacter(c))
            std::abort();

    platform::MailMessage message;
    // The formatter must hold even for an address that never passed the check.
    message.toAddress = checked.problem == platform::AddressProblem::None ? checked.address : typed;
    message.toName = QString::fromUtf8(parts[1]);
    message.subject = QString::fromUtf8(parts[2]);
    message.body = QString::fromUtf8(parts[4]);
    const QDateTime date(QDate(2024, 3, 5), QTime(9, 4, 1), QTimeZone(7200));
    checkMessage(platform::renderMessage(message, from, date, platform::newMessageId(from)));
    checkMessage(platform::renderMessage(message, sender, date, platform::newMessageId(sender)));
    return 0;
}
