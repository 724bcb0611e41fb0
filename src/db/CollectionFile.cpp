// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "db/CollectionFile.h"

#include "platform/RegularFile.h"

#include <QFile>
#include <QFileInfo>

namespace db {

FileKind fileKind(const QString& localPath) {
    // Only a regular file is a collection: a FIFO or a device is never opened (it could block for
    // ever) and counts as no file at all.
    if (!platform::isRegularFile(localPath))
        return FileKind::Missing;
    QFile file;
    if (!platform::openRegularFile(file, localPath))
        return FileKind::Unknown;
    const QByteArray head = file.read(32);
    if (head.startsWith(QByteArrayView("SQLite format 3\0", 16)))
        return FileKind::SQLite;
    const QByteArray jetMagic("\x00\x01\x00\x00", 4);
    if (head.startsWith(jetMagic) &&
        (head.mid(4, 15) == "Standard Jet DB" || head.mid(4, 15) == "Standard ACE DB"))
        return FileKind::Jet;
    return FileKind::Unknown;
}

} // namespace db
