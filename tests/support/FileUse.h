// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

#include <sys/inotify.h>
#include <unistd.h>

// The opens and reads of one file, as the kernel reports them (inotify), from construction on. The
// kernel queues an event within the call that opens or reads, so events() after a call has returned
// holds what that call did.
class FileUse {
public:
    explicit FileUse(const QString& path) : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (m_fd >= 0 &&
            inotify_add_watch(m_fd, QFile::encodeName(path).constData(), IN_OPEN | IN_ACCESS) < 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~FileUse() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileUse(const FileUse&) = delete;
    FileUse& operator=(const FileUse&) = delete;

    bool watching() const { return m_fd >= 0; }
    // Every event since construction, "open" or "read" each, in order (the same again when asked
    // twice, as QTRY_VERIFY asks).
    QStringList events() {
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n <= 0)
                return m_seen;
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                m_seen << ((e->mask & IN_OPEN) ? QStringLiteral("open") : QStringLiteral("read"));
                at += ssize_t(sizeof(inotify_event) + e->len);
            }
        }
    }

private:
    int m_fd;
    QStringList m_seen;
};
