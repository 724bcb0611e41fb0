// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "db/CollectionFile.h"

#include "db/Engine.h"
#include "db/JetOpen.h"
#include "db/MediumFailure.h"
#include "platform/DriveTable.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <optional>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace db {
namespace {

// Raises FileNotFound naming path as given, which may be the program's notation or the system's.
[[noreturn]] void notFound(const QString& path) {
    throw EngineError(errc::FileNotFound, u"Could not find file '%1'."_s.arg(path));
}

struct Found {
    QString path, file;
};
// The one path-to-file pair resolved last. Every read and write holds foundLock, so calls from any
// thread see a whole pair.
std::mutex foundLock;
std::optional<Found> lastFound; // guarded by foundLock

void remember(const QString& path, const QString& file) {
    const std::lock_guard<std::mutex> hold(foundLock);
    lastFound = Found{path, file};
}

} // namespace

// Answers only for the path resolved last. It returns "" for any other path, and for a path whose
// collection was an imported copy.
QString lastFileOf(const QString& path) {
    const std::lock_guard<std::mutex> hold(foundLock);
    return lastFound && lastFound->path == path ? lastFound->file : QString();
}

// Decides from the first 32 bytes: the 16-byte SQLite header, or a 4-byte marker followed by a
// 15-character engine name at offset 4. A read error other than a medium failure counts as an
// empty head and gives Unknown.
FileKind fileKind(const QString& localPath) {
    // Only a regular file is a collection: a FIFO or a device is never opened (it could block for
    // ever) and counts as no file at all.
    if (!platform::isRegularFile(localPath))
        return FileKind::Missing;
    QFile file;
    if (!platform::openRegularFile(file, localPath))
        return FileKind::Unknown;
    QByteArray head(32, '\0');
    const qint64 got = ::read(file.handle(), head.data(), head.size());
    if (got < 0 && isMediumFailure(errno))
        throw mediumFailure(localPath, QString::fromLocal8Bit(std::strerror(errno)));
    head.truncate(std::max<qint64>(got, 0));
    if (head.startsWith(QByteArrayView("SQLite format 3\0", 16)))
        return FileKind::SQLite;
    const QByteArray jetMagic("\x00\x01\x00\x00", 4);
    if (head.startsWith(jetMagic) &&
        (head.mid(4, 15) == "Standard Jet DB" || head.mid(4, 15) == "Standard ACE DB"))
        return FileKind::Jet;
    return FileKind::Unknown;
}

// An empty local path counts as not found. A Jet file is used through its imported copy, and only
// if that copy is itself SQLite; otherwise it falls through to UnrecognizedFormat.
QString sqliteFileOf(const QString& path) {
    const QString local = platform::localPath(path);
    if (local.isEmpty())
        notFound(path);
    QString file = QFileInfo(local).absoluteFilePath();
    switch (fileKind(file)) {
    case FileKind::Missing:
        // Named as the system names it, not in the program's backslash notation.
        notFound(file);
    case FileKind::SQLite:
        remember(path, file);
        return file;
    case FileKind::Jet: {
        QString copy = importedCopyOf(file);
        if (fileKind(copy) != FileKind::SQLite)
            break;
        // An empty file here makes lastFileOf answer "" for this path.
        remember(path, QString());
        return copy;
    }
    case FileKind::Unknown:
        break;
    }
    throw EngineError(errc::UnrecognizedFormat, u"Unrecognized database format '%1'."_s.arg(file));
}

} // namespace db
