// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace platform {

bool isRegularFile(const QString& path) {
    struct stat st = {};
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

bool openRegularFile(QFile& file, const QString& path) {
    // Looked at before opening, so that a device is never even opened; checked again on the open
    // descriptor, so that a file swapped in between is caught too.
    if (!isRegularFile(path))
        return false;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat st = {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

RegularFileBytes readRegularFile(const QString& path, qint64 maxBytes) {
    RegularFileBytes out;
    struct stat st = {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0) {
        out.status =
            errno == ENOENT || errno == ENOTDIR || path.isEmpty() ? FileRead::Missing : FileRead::Failed;
        if (out.status == FileRead::Failed)
            out.error = QString::fromLocal8Bit(std::strerror(errno));
        return out;
    }
    if (!S_ISREG(st.st_mode)) {
        out.status = FileRead::NotRegular;
        return out;
    }
    QFile file;
    if (!openRegularFile(file, path)) {
        out.status = FileRead::Failed;
        out.error = QString::fromLocal8Bit(std::strerror(errno));
        return out;
    }
    // In pieces, so that memory grows with what the file holds, not with the bound; one byte past
    // the bound tells a file that goes on from one that ends there.
    constexpr qint64 kPiece = 64 * 1024;
    for (qint64 left = maxBytes + 1; left > 0;) {
        const qsizetype had = out.bytes.size();
        out.bytes.resize(had + qsizetype(std::min(left, kPiece)));
        const qint64 n = file.read(out.bytes.data() + had, out.bytes.size() - had);
        if (n < 0) {
            out.status = FileRead::Failed;
            out.error = file.errorString();
            out.bytes.clear();
            return out;
        }
        out.bytes.resize(had + qsizetype(n));
        if (n == 0)
            break;
        left -= n;
    }
    out.cut = out.bytes.size() > maxBytes;
    if (out.cut)
        out.bytes.truncate(maxBytes);
    out.status = FileRead::Read;
    return out;
}

bool replaceFileAtomically(const QString& path, const QByteArray& bytes, QString& error) {
    const QByteArray target = QFile::encodeName(path);
    mode_t mode = 0;
    struct stat st = {};
    if (::lstat(target.constData(), &st) == 0 && S_ISREG(st.st_mode)) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    const QFileInfo info(path);
    QTemporaryFile temporary(info.absolutePath() + u"/."_s + info.fileName() + u".XXXXXX"_s);
    if (!temporary.open()) {
        error = temporary.errorString();
        return false;
    }
    if (temporary.write(bytes) != bytes.size() || !temporary.flush()) {
        error = temporary.errorString();
        return false;
    }
    if (::fchmod(temporary.handle(), mode) != 0 || ::fsync(temporary.handle()) != 0) {
        error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // rename() replaces the name itself: a link there is replaced, not written through.
    if (std::rename(QFile::encodeName(temporary.fileName()).constData(), target.constData()) != 0) {
        error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    temporary.setAutoRemove(false);
    return true;
}

} // namespace platform
