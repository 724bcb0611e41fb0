// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/MailAddress.h"

#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace platform {
namespace {

// Accepts only ASCII: a letter or digit at or below 0x7e, or one of the listed specials, so a
// Greek letter fails here though isLetterOrNumber holds for it.
bool isAtext(QChar c) {
    if (c.unicode() > 0x7e)
        return false;
    return c.isLetterOrNumber() || u"!#$%&'*+-/=?^_`{|}~"_s.contains(c);
}

// dot-atom: atoms of atext joined by single dots.
bool isDotAtom(const QString& s) {
    if (s.isEmpty() || s.startsWith(u'.') || s.endsWith(u'.') || s.contains(u".."_s))
        return false;
    for (QChar c : s)
        if (c != u'.' && !isAtext(c))
            return false;
    return true;
}

// Requires at most 253 characters, no trailing dot, and labels of 1 to 63 ASCII letters, digits or
// hyphens with no hyphen at either end; "a..b" fails on its empty label.
bool isHostName(const QString& s) {
    if (s.isEmpty() || s.size() > 253 || s.endsWith(u'.'))
        return false;
    for (const QString& label : s.split(u'.')) {
        if (label.isEmpty() || label.size() > 63 || label.startsWith(u'-') || label.endsWith(u'-'))
            return false;
        for (QChar c : label)
            if (!(c.unicode() < 0x80 && (c.isLetterOrNumber() || c == u'-')))
                return false;
    }
    return true;
}

} // namespace

bool isControlCharacter(QChar c) {
    const auto cat = c.category();
    return cat == QChar::Other_Control || cat == QChar::Separator_Line || cat == QChar::Separator_Paragraph;
}

CheckedAddress checkAddress(const QString& typed) {
    // Control characters are checked before trimming, so a trailing line break refuses the address
    // instead of being trimmed away.
    for (QChar c : typed)
        if (isControlCharacter(c))
            return {AddressProblem::ControlCharacter, {}};
    const QString trimmed = typed.trimmed();
    if (trimmed.isEmpty())
        return {AddressProblem::Empty, {}};

    const qsizetype at = trimmed.lastIndexOf(u'@');
    if (at <= 0 || at > 64 || at == trimmed.size() - 1)
        return {AddressProblem::NotOneAddress, {}};
    const QString local = trimmed.left(at);
    QString domain = trimmed.mid(at + 1);
    if (!isDotAtom(local))
        return {AddressProblem::NotOneAddress, {}};
    bool ascii = true;
    for (QChar c : domain)
        ascii = ascii && c.unicode() < 0x80;
    if (!ascii) {
        // A Greek domain name travels in its ASCII form; the local part must be ASCII already.
        const QByteArray ace = QUrl::toAce(domain);
        if (ace.isEmpty())
            return {AddressProblem::NotOneAddress, {}};
        domain = QString::fromLatin1(ace);
    }
    if (!isHostName(domain))
        return {AddressProblem::NotOneAddress, {}};
    return {AddressProblem::None, local + u'@' + domain};
}

QString defaultSender(const QString& loginName, const QString& hostName) {
    // A host name that isHostName refuses, such as one with an underscore, becomes localhost.
    const QString host = isHostName(hostName) ? hostName : u"localhost"_s;
    if (isDotAtom(loginName))
        return loginName + u'@' + host;
    // A login name that is no atom goes in quotes, as the mail systems write it themselves.
    QString quoted = loginName;
    // Backslashes are doubled before quotes are escaped, so the backslash added before a quote is
    // not doubled again.
    quoted.replace(u'\\', u"\\\\"_s).replace(u'"', u"\\\""_s);
    for (QChar& c : quoted)
        if (isControlCharacter(c) || c.unicode() > 0x7e)
            c = u'_';
    return u'"' + quoted + u"\"@"_s + host;
}

} // namespace platform
