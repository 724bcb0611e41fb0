// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/XdgOpener.h"

#include <QProcess>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

namespace platform {
namespace {
constexpr int kQueryMs = 10'000;
} // namespace

// Returns an empty string when xdg-open has started, otherwise a message for the reader; whether
// the handler then opens the address is not checked.
QString XdgOpener::openUrl(const QByteArray& url) {
    const qsizetype colon = url.indexOf(':');
    // The scheme is the text before the first colon, lowercased: "MAILTO:x" gives "mailto", and an
    // address with no colon gives an empty scheme and the error below.
    const QString scheme = QString::fromLatin1(url.left(colon < 0 ? 0 : colon)).toLower();
    const QString xdgMime = QStandardPaths::findExecutable(u"xdg-mime"_s);
    const QString xdgOpen = QStandardPaths::findExecutable(u"xdg-open"_s);
    if (scheme.isEmpty() || xdgMime.isEmpty() || xdgOpen.isEmpty())
        return u"Λείπουν τα προγράμματα xdg-mime και xdg-open (πακέτο xdg-utils), με τα οποία ανοίγει το "
               "πρόγραμμα της επιφάνειας εργασίας."_s;

    QProcess query;
    // Asks which program handles this scheme, so that a missing handler is reported here instead
    // of xdg-open failing silently.
    query.start(xdgMime, {u"query"_s, u"default"_s, u"x-scheme-handler/"_s + scheme});
    if (!query.waitForFinished(kQueryMs)) {
        query.kill();
        query.waitForFinished();
        return u"Το xdg-mime δεν απάντησε ποιο πρόγραμμα ανοίγει τις διευθύνσεις %1:."_s.arg(scheme);
    }
    // A clean exit with empty output still means no program is registered for the scheme.
    if (query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0 ||
        query.readAllStandardOutput().trimmed().isEmpty())
        return u"Η επιφάνεια εργασίας δεν έχει πρόγραμμα για τις διευθύνσεις %1:."_s.arg(scheme);

    // Detached, so the opened program neither blocks this call nor ends with this object.
    if (!QProcess::startDetached(xdgOpen, {QString::fromLatin1(url)}))
        return u"Το xdg-open δεν ξεκίνησε."_s;
    return {};
}

} // namespace platform
