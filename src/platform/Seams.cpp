// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/DesktopOpener.h"
#include "platform/ErrorWindow.h"
#include "platform/HelpOpener.h"
#include "platform/MessageBoxes.h"
#include "platform/ScreenInfo.h"
#include "platform/ScreenReader.h"
#include "platform/Seam.h"
#include "platform/UserInfo.h"

namespace platform {

// Each seam starts empty and is filled at startup; the text given here is the name printed in the
// "no … installed" line before the process aborts when a seam is read while empty.
constinit Seam<MessageBoxes> messageBoxes{"message boxes"};
constinit Seam<ScreenInfo> screen{"screen information"};
constinit Seam<ScreenReader> screenReader{"screen reader"};
constinit Seam<UserInfo> user{"user information"};
constinit Seam<HelpOpener> help{"help opener"};
constinit Seam<ErrorWindow> errorWindow{"error window"};
constinit Seam<DesktopOpener> desktopOpener{"desktop opener"};

// Goes through the seam, so calling it before any implementation is installed ends the process
// instead of showing anything.
void msgBox(const QString& text, const QString& title, MsgIcon icon) {
    messageBoxes().show(text, title, icon);
}

} // namespace platform
