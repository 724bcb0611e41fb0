// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/ProgramFolders.h"

#include "app/Settings.h"
#include "platform/DriveTable.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

namespace app {
namespace {

// File names are matched without regard to case, as on the disc the folder may come from.
bool holds(const QString& dir, QStringView name) {
    return QFileInfo(platform::localPath(dir + u'/' + name.toString())).isFile();
}

} // namespace

ProgramFolders programFolders(const QString& exeDir, const QString& installedDataDir,
                              const QString& userConfigDir) {
    if (holds(exeDir, Settings::DBFileName) || holds(exeDir, Settings::IniFileName))
        return {exeDir, exeDir, true};
    return {installedDataDir, userConfigDir, false};
}

ProgramFolders systemProgramFolders(const QString& exeDir) {
    // The installation's own data folder first, so a relocated prefix (or a staging DESTDIR) reads its
    // own files; the data folders of the system after it.
    QString dataDir = QDir::cleanPath(exeDir + u'/' + QStringLiteral(VELMORA_DATA_FROM_BIN));
    if (!holds(dataDir, Settings::DBFileName)) {
        const QString found =
            QStandardPaths::locate(QStandardPaths::AppDataLocation, Settings::DBFileName.toString());
        if (!found.isEmpty())
            dataDir = QFileInfo(found).absolutePath();
    }
    return programFolders(exeDir, dataDir,
                          QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
}

} // namespace app
