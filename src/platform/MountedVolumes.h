// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace platform {

// One line of a mounts table, its escapes undone.
struct MountEntry {
    QString device;
    QString mountPoint;
    QString type;
    bool operator==(const MountEntry&) const = default;
};

// Every line of a table in the format of /proc/self/mounts, in order. The kernel's table reports a
// size of 0, so it is read until a read returns nothing; a missing table gives no lines.
QList<MountEntry> mountTable(const QString& mountsFile = QStringLiteral("/proc/self/mounts"));

// Folders of the mounted volumes that may serve drive letters, removable media first (what the desktop
// mounts under /media or /run/media, or a device the kernel marks removable), then volumes mounted
// under /mnt; each group in the order of its mount points' names. System and virtual mounts are left
// out. mountsFile is a table in the format of /proc/self/mounts; sysBlockDir holds one entry per block
// device as /sys/class/block does.
QStringList mountedVolumes(const QString& mountsFile = QStringLiteral("/proc/self/mounts"),
                           const QString& sysBlockDir = QStringLiteral("/sys/class/block"));

} // namespace platform
