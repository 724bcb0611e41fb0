// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace app {

// Where the reader reads its data and keeps what it writes.
struct ProgramFolders {
    QString programDir;  // the collection, the help pages, the sample sound disc; read only
    QString settingsDir; // velmora.ini, the user's drives/ pins, velmora-mail.ini
    bool portable = true;
};

// A folder that holds the collection or velmora.ini beside the executable (exeDir) is the program
// directory for everything: a build tree, a folder copied from a disc. Otherwise the program is
// installed: it reads installedDataDir and keeps its files in userConfigDir.
ProgramFolders programFolders(const QString& exeDir, const QString& installedDataDir,
                              const QString& userConfigDir);

// programFolders for the running program: the data folder of its installation (found beside the
// executable's prefix, else in the system's data folders) and the user's configuration folder.
// Needs the application name to be set.
ProgramFolders systemProgramFolders(const QString& exeDir);

} // namespace app
