// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "db/jet/JetCache.h"

#include "db/jet/JetErrors.h"
#include "db/jet/JetImport.h"
#include "db/jet/JetSettings.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace db::jet {

namespace {

// Raised whenever the importer starts writing copies differently, so older copies are made again.
constexpr int kCopyFormat = 2;

// What the copy was made from, and how; a copy is reused only while this still describes the file.
QByteArray stampOf(const QFileInfo& info) {
    return "velmora-jet-copy " + QByteArray::number(kCopyFormat) + '\n' + QByteArray::number(info.size()) +
           '\n' + QByteArray::number(info.lastModified().toMSecsSinceEpoch()) + '\n' +
           info.canonicalFilePath().toUtf8() + '\n';
}

QByteArray readStamp(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(64 * 1024) : QByteArray();
}

} // namespace

QString cachedImportOf(const QString& jetFile) {
    QFileInfo info(jetFile);
    if (!info.exists())
        throw fileNotFound(jetFile);
    const QString canonical = info.canonicalFilePath();
    const QString dir = cacheDir();
    if (!QDir().mkpath(dir))
        throw cannotOpen(dir, u"the folder for imported copies cannot be made"_s);
    const QString key = QString::fromLatin1(
        QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha256).toHex().left(32));
    QString copy = dir + u'/' + key + u".sqlite"_s;
    const QString stampPath = dir + u'/' + key + u".source"_s;

    const QByteArray stamp = stampOf(info);
    if (QFileInfo::exists(copy) && readStamp(stampPath) == stamp)
        return copy;

    // The stamp goes first, so that a copy replaced but not yet stamped is never taken as current.
    QFile::remove(stampPath);
    importIsolated(canonical, copy);

    // A file that changed while it was read is read again next time.
    info.refresh();
    if (stampOf(info) == stamp) {
        QSaveFile save(stampPath);
        if (save.open(QIODevice::WriteOnly)) {
            save.write(stamp);
            save.commit();
        }
    }
    return copy;
}

} // namespace db::jet
