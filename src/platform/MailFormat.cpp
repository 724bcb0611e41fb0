// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/MailFormat.h"

#include "platform/MailAddress.h"

#include <QUrl>
#include <QUuid>

using namespace Qt::Literals::StringLiterals;

namespace platform {
namespace {

constexpr qsizetype kLineLength = 76;

// A header text never carries a line break or control character of its own: that would start a
// header of its own.
QString headerText(const QString& text) {
    QString out = text;
    for (QChar& c : out)
        if (isControlCharacter(c))
            c = u' ';
    return out;
}

bool isPrintableAscii(const QString& s) {
    for (QChar c : s)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    return true;
}

// RFC 2047 "B" encoded words of at most 75 characters, never splitting a character, joined by
// folding white space.
QByteArray encodedWords(const QString& text) {
    // 39 bytes make a word of 64 characters: "Subject: " and a word, or a blank and a word, stay
    // within the 76 characters a line with encoded words may hold.
    constexpr qsizetype kMaxBytes = 39;
    QList<QByteArray> words;
    QByteArray chunk;
    const auto flush = [&] {
        if (!chunk.isEmpty())
            words << "=?UTF-8?B?" + chunk.toBase64() + "?=";
        chunk.clear();
    };
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype n = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        const QByteArray bytes = text.mid(i, n).toUtf8();
        if (chunk.size() + bytes.size() > kMaxBytes)
            flush();
        chunk += bytes;
        i += n;
    }
    flush();
    return words.join("\r\n ");
}

QByteArray unstructured(const QString& text) {
    const QString clean = headerText(text);
    return isPrintableAscii(clean) ? clean.toLatin1() : encodedWords(clean);
}

QByteArray displayName(const QString& name) {
    const QString clean = headerText(name);
    if (!isPrintableAscii(clean))
        return encodedWords(clean);
    QString quoted = clean;
    quoted.replace(u'\\', u"\\\\"_s).replace(u'"', u"\\\""_s);
    return '"' + quoted.toLatin1() + '"';
}

QByteArray mailbox(const QString& name, const QString& address) {
    QByteArray addr = headerText(address).toUtf8();
    if (name.isEmpty())
        return addr;
    const QByteArray phrase = displayName(name);
    const qsizetype lastLine = phrase.size() - (phrase.lastIndexOf('\n') + 1);
    // The address goes on a line of its own when it would make the line too long.
    return phrase + (lastLine + addr.size() + 3 > 76 ? "\r\n <" : " <") + addr + '>';
}

QByteArray base64Lines(const QByteArray& data) {
    const QByteArray encoded = data.toBase64();
    QByteArray out;
    out.reserve(encoded.size() + encoded.size() / kLineLength * 2 + 2);
    for (qsizetype i = 0; i < encoded.size(); i += kLineLength)
        out += encoded.mid(i, kLineLength) + "\r\n";
    return out;
}

} // namespace

QByteArray canonicalBody(const QString& body) {
    QString text = body;
    text.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n');
    text.replace(u'\n', u"\r\n"_s);
    text.remove(QChar(0)); // text may hold no NUL (RFC 2045); a joke read from a file might
    return text.toUtf8();
}

QByteArray rfc5322Date(const QDateTime& date) {
    static const char* const days[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate d = date.date();
    const QTime t = date.time();
    const int offset = date.offsetFromUtc() / 60;
    const int absOffset = offset < 0 ? -offset : offset;
    return QByteArray(days[d.dayOfWeek() - 1]) + ", " + QByteArray::number(d.day()).rightJustified(2, '0') +
           ' ' + months[d.month() - 1] + ' ' + QByteArray::number(d.year()) + ' ' +
           t.toString(u"HH:mm:ss"_s).toLatin1() + ' ' + (offset < 0 ? '-' : '+') +
           QByteArray::number(absOffset / 60).rightJustified(2, '0') +
           QByteArray::number(absOffset % 60).rightJustified(2, '0');
}

QString newMessageId(const QString& fromAddress) {
    QString domain = fromAddress.mid(fromAddress.lastIndexOf(u'@') + 1);
    if (domain.isEmpty() || !isPrintableAscii(domain) || domain.contains(u'>'))
        domain = u"localhost"_s;
    return u'<' + QUuid::createUuid().toString(QUuid::WithoutBraces) + u".velmora@"_s + domain + u'>';
}

QByteArray renderMessage(const MailMessage& message, const QString& fromAddress, const QDateTime& date,
                         const QString& messageId) {
    QByteArray out;
    out += "Date: " + rfc5322Date(date) + "\r\n";
    out += "From: " + mailbox({}, fromAddress) + "\r\n";
    out += "To: " + mailbox(message.toName, message.toAddress) + "\r\n";
    out += "Subject: " + unstructured(message.subject) + "\r\n";
    out += "Message-ID: " + headerText(messageId).toLatin1() + "\r\n";
    out += "MIME-Version: 1.0\r\n";
    out += "Content-Type: text/plain; charset=UTF-8\r\n";
    out += "Content-Transfer-Encoding: base64\r\n";
    out += "X-Mailer: velmora\r\n";
    out += "\r\n";
    out += base64Lines(canonicalBody(message.body));
    return out;
}

QByteArray mailtoUrl(const MailMessage& message) {
    return "mailto:" + QUrl::toPercentEncoding(message.toAddress, "@") +
           "?subject=" + QUrl::toPercentEncoding(message.subject) +
           "&body=" + QByteArray(canonicalBody(message.body)).toPercentEncoding();
}

QString mailtoCutNote() {
    return u"\n\n[…] Το ανέκδοτο είναι πολύ μεγάλο για να δοθεί ολόκληρο στο πρόγραμμα αλληλογραφίας· "
           "εδώ κόπηκε."_s;
}

namespace {

// Where text.left(end) may be cut: after the last sentence end (".!?;…" or a line break, the Greek
// question mark ";" included) in its second half, else at the last blank there, else at end itself
// (one word longer than half of it), never inside a surrogate pair.
qsizetype cutPoint(const QString& text, qsizetype end) {
    const qsizetype floor = end / 2;
    for (qsizetype i = end; i > floor; --i) {
        const QChar c = text.at(i - 1);
        const bool boundaryAfter = i == text.size() || text.at(i).isSpace();
        if (c == u'\n' || (boundaryAfter && QStringView(u".!?;…\u037e").contains(c)))
            return i;
    }
    for (qsizetype i = end; i > floor; --i) {
        if (text.at(i - 1).isSpace())
            return i - 1;
    }
    if (end > 0 && end < text.size() && text.at(end - 1).isHighSurrogate())
        return end - 1;
    return end;
}

} // namespace

MailtoRequest fittingMailtoUrl(const MailMessage& message, qsizetype maxBytes) {
    MailtoRequest request{mailtoUrl(message), false};
    if (request.url.size() <= maxBytes)
        return request;
    // The longest start of the body whose request, with the note, fits; found by halving, as the
    // encoded length grows with the length of the start.
    MailMessage part = message;
    const auto fits = [&](qsizetype length) {
        part.body = message.body.left(length) + mailtoCutNote();
        return mailtoUrl(part).size() <= maxBytes;
    };
    qsizetype low = 0;
    qsizetype high = message.body.size();
    while (low < high) {
        const qsizetype middle = low + (high - low + 1) / 2;
        if (fits(middle))
            low = middle;
        else
            high = middle - 1;
    }
    QString kept = message.body.left(cutPoint(message.body, low));
    while (!kept.isEmpty() && kept.back().isSpace())
        kept.chop(1);
    part.body = kept + mailtoCutNote();
    request.url = mailtoUrl(part);
    request.cut = true;
    return request;
}

QByteArray renderMessage(const MailMessage& message, const QString& fromAddress) {
    return renderMessage(message, fromAddress, QDateTime::currentDateTime(), newMessageId(fromAddress));
}

} // namespace platform
