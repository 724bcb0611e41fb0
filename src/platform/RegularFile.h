// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

class QFile;

namespace platform {

// True when path (a file system path; links followed) is a regular file.
bool isRegularFile(const QString& path);

// Opens path for reading only when it is a regular file. A FIFO, a device or a folder where a file is
// expected is never opened in a way that could block; it fails like a file that cannot be read.
// False leaves file closed.
bool openRegularFile(QFile& file, const QString& path);

// What readRegularFile found at a path.
enum class FileRead {
    Read,       // bytes holds the file, or its first maxBytes when it is longer
    Missing,    // nothing there
    NotRegular, // a FIFO, a device, a folder: never opened in a way that could block
    Failed,     // there but not readable (no permission, a read error of the medium)
};

struct RegularFileBytes {
    FileRead status = FileRead::Missing;
    QByteArray bytes;
    bool cut = false; // the file goes on past maxBytes
    QString error;    // why it failed, as the system says it; empty unless Failed
};

// Reads at most maxBytes of path, only when it is a regular file (openRegularFile), so that a link to
// /dev/zero or a huge file never takes more memory than the caller means to give it.
RegularFileBytes readRegularFile(const QString& path, qint64 maxBytes);

// Replaces path with bytes in one step: a temporary file beside it, written and flushed to disk, is
// renamed over it. A link at path is replaced itself, never followed (a dangling link creates nothing
// elsewhere); an existing regular file keeps its permissions. False with error set on failure, and
// path left as it was.
bool replaceFileAtomically(const QString& path, const QByteArray& bytes, QString& error);

} // namespace platform
