// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/Seam.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <mutex>
#include <optional>

namespace platform {

// Maps the drive letters of the program's own path notation ("E:\wav\intro.wav") to folders.
class DriveTable {
public:
    virtual ~DriveTable() = default;
    // Folder that serves the letter (any case), or "" when no folder does.
    virtual QString driveRoot(QChar letter) const = 0;
};

// The program's table: letters pinned in the drives/ folder of each folder given (entries named
// c, e, ... that are folders or links to folders; the first folder that pins a letter wins), then
// mounted volumes for the letters left: from D on (A to C stay for pinning, as floppies and the
// system drive had them), skipping pinned letters, in the order of mountedVolumes(). The volumes are
// read once, at the first look-up, so letters stay put for the run. Safe to ask from several
// threads at once.
class SystemDriveTable : public DriveTable {
public:
    explicit SystemDriveTable(QStringList pinFolders);
    // With the given volume folders instead of the system's mounts.
    SystemDriveTable(QStringList pinFolders, QStringList volumes);
    QString driveRoot(QChar letter) const override;

private:
    QStringList m_pinFolders;
    mutable std::optional<QStringList> m_volumes;
    mutable std::once_flag m_volumesRead;
};

extern Seam<DriveTable> drives;

// Turns a path in the program's notation into a file system path: a leading drive letter goes
// through the drive table, backslashes become slashes, and each name is matched without regard to
// case when no entry of that exact name exists. A path on a drive without a folder gives "".
QString localPath(const QString& path);

} // namespace platform
