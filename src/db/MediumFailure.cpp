// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "db/MediumFailure.h"

#include <QFile>

#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace db {

// These errno values point at the device or network share under the file rather than at its
// contents. Any other value, 0 included, gives false.
bool isMediumFailure(int errorNumber) {
    return errorNumber == EIO || errorNumber == ENOTCONN || errorNumber == ESTALE;
}

EngineError mediumFailure(const QString& path, const QString& detail) {
    return EngineError(errc::DiskOrNetwork,
                       u"Η ανάγνωση του αρχείου '%1' απέτυχε: ο δίσκος ή το δίκτυο όπου βρίσκεται δεν "
                       u"απάντησε σωστά. Το αρχείο δεν είναι κατ' ανάγκη χαλασμένο· ελέγξτε το μέσο ή τη "
                       u"σύνδεση με το δίκτυο και δοκιμάστε ξανά. (%2)"_s.arg(path, detail));
}

// When the file cannot be opened at all, the errno of that open is the result.
int readFailureOf(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return errno;
    // Reads in 256 KiB pieces until end of file (a read of 0) or the first error. A read
    // interrupted by a signal is retried; any other failure ends the loop and keeps its errno.
    std::vector<char> piece(256 * 1024);
    int failure = 0;
    for (;;) {
        const ssize_t n = ::read(fd, piece.data(), piece.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            failure = errno;
        if (n <= 0)
            break;
    }
    ::close(fd);
    return failure;
}

} // namespace db
