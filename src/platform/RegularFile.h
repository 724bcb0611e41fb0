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

// Replaces path with bytes in one step: a temporary file beside it, written and flushed to disk, is
// renamed over it. A link at path is replaced itself, never followed (a dangling link creates nothing
// elsewhere); an existing regular file keeps its permissions. False with error set on failure, and
// path left as it was.
bool replaceFileAtomically(const QString& path, const QByteArray& bytes, QString& error);

} // namespace platform
