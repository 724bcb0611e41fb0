// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/Bool16.h"

#include <QString>
#include <QtGlobal>

#include <array>

namespace app {

// The state through which every window and module talks. One instance for the program's life;
// tests reset it between cases.
struct AppState {
    // Paths and configuration
    QString gProgramDir;  // folder the collection and help are read from, without a trailing separator
    QString gSettingsDir; // folder of velmora.ini; the program directory when empty
    QString gIniPath;
    QString gDBPath;
    QString gIniUser;
    QString gIniPassword;
    QString gDBType;
    QString gHelpFile; // help opened by F1 and the Help command

    // Login
    QString gLoginState;
    qint16 gLoginTries = 0;
    qint16 gUserType = 0;

    // Sound
    qint16 gSoundOn = False16;
    QString gSoundDrive;
    QString gMarkerFile;
    QString gMarkerText;

    // Result list and current joke
    static constexpr int kIdListSlots = 201; // indices 0..200
    qint16 gIdListMax = 0;
    std::array<qint16, kIdListSlots> gIdList{};
    qint16 gIdCount = 0;
    qint16 gCurrentRow = 0;
    qint16 gCurrentId = 0;
    QString gRecTitle;
    QString gRecText;
    QString gRecCategory;
    QString gRecSoundFile;
    QString gReportSQL;

    // Messages and dialog answers
    QString gErrCode;
    QString gErrMsg;
    QString gErrDescr;
    QString gDialogResult;
    QString gMailTo;

    // The viewer's text size, in steps from the normal size; kept for the run.
    int viewerTextZoom = 0;
};

AppState& appState();

// Back to the values of a program that has not started yet (tests call this between cases).
void resetAppState();

} // namespace app
