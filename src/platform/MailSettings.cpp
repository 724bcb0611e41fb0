// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/MailSettings.h"

#include "platform/MailAddress.h"
#include "platform/RegularFile.h"

#include <QSet>
#include <QStringDecoder>

using namespace Qt::Literals::StringLiterals;

namespace platform {
namespace {

// Matches loopback only in its literal forms: localhost in any case, ::1, or four dotted numbers
// starting with 127; "127.0.0.1.example" has five parts and fails.
bool isLoopback(const QString& host) {
    if (host.compare(u"localhost"_s, Qt::CaseInsensitive) == 0)
        return true;
    if (host == u"::1"_s)
        return true;
    // 127.0.0.0/8 written as an address, not a name that merely starts with 127.
    const QStringList parts = host.split(u'.');
    if (parts.size() != 4 || parts[0] != u"127"_s)
        return false;
    for (const QString& part : parts) {
        bool ok = false;
        const int n = part.toInt(&ok);
        if (!ok || n < 0 || n > 255)
            return false;
    }
    return true;
}

QString lineError(int line, const QString& what) {
    return u"γραμμή %1: %2"_s.arg(line).arg(what);
}

} // namespace

MailSettingsRead parseMailSettings(const QByteArray& bytes) {
    MailSettingsRead read;
    // With a stateless decoder and hasError, any invalid UTF-8 sequence refuses the whole file
    // instead of being replaced.
    auto toUtf16 = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = toUtf16(bytes);
    if (toUtf16.hasError())
        return {{}, u"το αρχείο δεν είναι κείμενο UTF-8"_s};

    QSet<QString> seen;
    QString starttls;
    int startTlsLine = 0;
    int userLine = 0;
    // Splitting on \n and chopping one \r reads both LF and CR LF files; line numbers count from
    // 1, as an editor shows them.
    const QStringList lines = text.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        const int number = i + 1;
        QString line = lines[i];
        if (line.endsWith(u'\r'))
            line.chop(1);
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u'#') || line.startsWith(u';'))
            continue;
        // Only the first = splits the line, so a value may hold =; an empty key gets through here
        // and meets the unknown-setting error below.
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            return {{}, lineError(number, u"αναμενόταν όνομα = τιμή, βρέθηκε \"%1\""_s.arg(line))};
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        for (QChar c : value)
            if (isControlCharacter(c))
                return {{}, lineError(number, u"η τιμή του %1 περιέχει χαρακτήρα ελέγχου"_s.arg(key))};
        // Repetition is checked before the empty value and before the key is known, so a repeated
        // unknown key is reported as repeated.
        if (seen.contains(key))
            return {{}, lineError(number, u"το %1 δίνεται δύο φορές"_s.arg(key))};
        seen.insert(key);
        if (value.isEmpty())
            return {{}, lineError(number, u"το %1 δεν έχει τιμή"_s.arg(key))};

        if (key == u"server"_s) {
            // StrictMode refuses malformed URLs; the checks that follow leave only scheme, host
            // and an optional port, since user info, a path other than "/", a query or a fragment
            // each stop here.
            const QUrl url(value, QUrl::StrictMode);
            const QString scheme = url.scheme();
            if (!url.isValid() || (scheme != u"smtp"_s && scheme != u"smtps"_s) || url.host().isEmpty())
                return {
                    {},
                    lineError(
                        number,
                        u"το server πρέπει να είναι smtp://διακομιστής[:θύρα] ή smtps://διακομιστής[:θύρα]"_s)};
            if (!url.userInfo().isEmpty())
                return {{},
                        lineError(number, u"γράψτε το όνομα χρήστη στο user = ...· ο κωδικός ζητείται "
                                          "κατά την αποστολή και δεν γράφεται ποτέ σε αρχείο"_s)};
            if ((!url.path().isEmpty() && url.path() != u"/"_s) || url.hasQuery() || url.hasFragment())
                return {{}, lineError(number, u"το server δεν παίρνει διαδρομή, ερώτημα ή τμήμα (#)"_s)};
            read.settings.server = url;
            read.settings.server.setPath({});
        } else if (key == u"starttls"_s) {
            if (value != u"yes"_s && value != u"no"_s)
                return {{}, lineError(number, u"το starttls πρέπει να είναι yes ή no"_s)};
            // Only remembered here: what starttls means depends on the scheme, and server may come
            // on a later line, so it is settled after the loop.
            starttls = value;
            startTlsLine = number;
        } else if (key == u"user"_s) {
            read.settings.user = value;
            userLine = number;
        } else if (key == u"from"_s) {
            const CheckedAddress from = checkAddress(value);
            if (from.problem != AddressProblem::None)
                return {{},
                        lineError(number, u"το from πρέπει να είναι μία διεύθυνση, πχ name@example.com"_s)};
            read.settings.from = from.address;
        } else {
            return {{},
                    lineError(number,
                              u"άγνωστη ρύθμιση \"%1\" (γνωστές: server, starttls, user, from)"_s.arg(key))};
        }
    }

    MailSettings& s = read.settings;
    // Without a server, only from has any use; a starttls or user line is reported at its own line
    // instead of being ignored.
    if (!s.usesSmtp()) {
        if (startTlsLine)
            return {{}, lineError(startTlsLine, u"το starttls χρειάζεται server"_s)};
        if (userLine)
            return {{}, lineError(userLine, u"το user χρειάζεται server"_s)};
        return read;
    }
    const bool smtps = s.server.scheme() == u"smtps"_s;
    if (smtps && starttls == u"yes"_s)
        return {
            {},
            lineError(
                startTlsLine,
                u"το starttls ισχύει μόνο για smtp://· το smtps:// είναι κρυπτογραφημένο από την αρχή"_s)};
    s.startTls = !smtps && starttls != u"no"_s;
    // A password goes over the network only encrypted; to this machine itself it may go in clear.
    if (!smtps && !s.startTls && !s.user.isEmpty() && !isLoopback(s.server.host()))
        return {{},
                lineError(startTlsLine, u"με starttls = no ο κωδικός θα περνούσε από το δίκτυο "
                                        "χωρίς κρυπτογράφηση· βάλτε starttls = yes ή smtps://"_s)};
    return read;
}

MailSettingsRead readMailSettings(const QString& path) {
    // A few hand-written lines: anything longer is not this file, and a FIFO or a device under its
    // name is never waited on nor read without end.
    constexpr qint64 kMaxBytes = 64 * 1024;
    const RegularFileBytes file = readRegularFile(path, kMaxBytes);
    switch (file.status) {
    // A missing file gives default settings and an empty error, the same result as an empty file.
    case FileRead::Missing:
        return {};
    case FileRead::NotRegular:
        return {{}, u"δεν είναι κανονικό αρχείο (είναι φάκελος, συσκευή ή σωλήνωση)"_s};
    case FileRead::Failed:
        return {{}, u"το αρχείο δεν διαβάζεται: %1"_s.arg(file.error)};
    case FileRead::Read:
        break;
    }
    // cut means the read stopped at kMaxBytes, so a larger file is refused as a whole instead of
    // being parsed in part.
    if (file.cut)
        return {{},
                u"το αρχείο είναι μεγαλύτερο από %1 KB· ένα αρχείο ρυθμίσεων έχει λίγες γραμμές"_s.arg(
                    kMaxBytes / 1024)};
    return parseMailSettings(file.bytes);
}

} // namespace platform
