// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/MountedVolumes.h"

#include "platform/RegularFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <map>

using namespace Qt::Literals::StringLiterals;

namespace platform {
namespace {

// The mounts table writes blanks, tabs, line breaks and backslashes as three-digit octal escapes.
QString unescapeMountField(const QByteArray& field) {
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field.at(i) == '\\' && i + 3 < field.size()) {
            const QByteArray digits = field.mid(i + 1, 3);
            bool ok = false;
            const int code = digits.toInt(&ok, 8);
            if (ok && digits.size() == 3 && code < 256) {
                out.append(char(code));
                i += 3;
                continue;
            }
        }
        out.append(field.at(i));
    }
    return QString::fromUtf8(out);
}

bool isVirtualFileSystem(const QString& type) {
    static const QSet<QString> virtualTypes = {
        u"proc"_s,     u"sysfs"_s,    u"devtmpfs"_s,   u"devpts"_s,  u"tmpfs"_s,           u"ramfs"_s,
        u"cgroup"_s,   u"cgroup2"_s,  u"securityfs"_s, u"debugfs"_s, u"tracefs"_s,         u"pstore"_s,
        u"bpf"_s,      u"configfs"_s, u"fusectl"_s,    u"mqueue"_s,  u"hugetlbfs"_s,       u"binfmt_misc"_s,
        u"autofs"_s,   u"efivarfs"_s, u"rpc_pipefs"_s, u"nsfs"_s,    u"fuse.gvfsd-fuse"_s, u"fuse.portal"_s,
        u"squashfs"_s, u"overlay"_s};
    return virtualTypes.contains(type);
}

// Whether the kernel marks the device (or, for a partition, its disk) as removable.
bool isRemovableDevice(const QString& device, const QString& sysBlockDir) {
    if (!device.startsWith(u"/dev/"_s))
        return false;
    const QString resolved = QFileInfo(device).canonicalFilePath();
    const QString name = QFileInfo(resolved.isEmpty() ? device : resolved).fileName();
    if (name.isEmpty())
        return false;
    QString entry = QFileInfo(sysBlockDir + u'/' + name).canonicalFilePath();
    if (entry.isEmpty())
        return false;
    if (QFileInfo::exists(entry + u"/partition"_s))
        entry = QFileInfo(entry).path();
    const RegularFileBytes flag = readRegularFile(entry + u"/removable"_s, 16);
    return flag.status == FileRead::Read && flag.bytes.trimmed() == "1";
}

// Number of names below prefix in path ("/media/ann/DISC" below "/media" is 2), or -1 when it is not below.
int depthBelow(const QString& path, const QString& prefix) {
    if (!path.startsWith(prefix + u'/'))
        return -1;
    return int(path.mid(prefix.size() + 1).split(u'/', Qt::SkipEmptyParts).size());
}

enum class Group { Removable = 0, Mnt = 1, None = 2 };

Group groupOf(const QString& mountPoint, bool removable) {
    const int media = depthBelow(mountPoint, u"/media"_s);
    const int runMedia = depthBelow(mountPoint, u"/run/media"_s);
    if ((media >= 1 && media <= 2) || runMedia == 2)
        return Group::Removable;
    if (depthBelow(mountPoint, u"/mnt"_s) == 1)
        return removable ? Group::Removable : Group::Mnt;
    // A removable device mounted somewhere else still serves a letter, unless it holds the system.
    if (removable && mountPoint != u"/"_s)
        return Group::Removable;
    return Group::None;
}

} // namespace

QList<MountEntry> mountTable(const QString& mountsFile) {
    // The kernel's table reports a size of 0 and is read until a read returns nothing; a bound far
    // above any real table keeps a file put in its place from taking memory without end.
    constexpr qint64 kMaxTableBytes = 16 * 1024 * 1024;
    const RegularFileBytes table = readRegularFile(mountsFile, kMaxTableBytes);
    if (table.status != FileRead::Read)
        return {};
    QList<MountEntry> entries;
    for (const QByteArray& line : table.bytes.split('\n')) {
        const QList<QByteArray> fields = line.trimmed().split(' ');
        if (fields.size() < 3)
            continue;
        entries.append({unescapeMountField(fields.at(0)), QDir::cleanPath(unescapeMountField(fields.at(1))),
                        unescapeMountField(fields.at(2))});
    }
    return entries;
}

QStringList mountedVolumes(const QString& mountsFile, const QString& sysBlockDir) {
    // A later mount on the same folder hides the earlier one.
    std::map<QString, Group> byMountPoint;
    for (const MountEntry& entry : mountTable(mountsFile)) {
        if (isVirtualFileSystem(entry.type)) {
            byMountPoint.erase(entry.mountPoint);
            continue;
        }
        byMountPoint[entry.mountPoint] =
            groupOf(entry.mountPoint, isRemovableDevice(entry.device, sysBlockDir));
    }
    QStringList removable;
    QStringList mnt;
    for (const auto& [mountPoint, group] : byMountPoint) {
        if (group == Group::Removable)
            removable << mountPoint;
        else if (group == Group::Mnt)
            mnt << mountPoint;
    }
    return removable + mnt;
}

} // namespace platform
