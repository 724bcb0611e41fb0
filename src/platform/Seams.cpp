// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/DesktopOpener.h"
#include "platform/ErrorWindow.h"
#include "platform/HelpOpener.h"
#include "platform/MessageBoxes.h"
#include "platform/ScreenInfo.h"
#include "platform/Seam.h"
#include "platform/UserInfo.h"

namespace platform {
namespace {
MessageBoxes* g_boxes = nullptr;
ScreenInfo* g_screen = nullptr;
UserInfo* g_user = nullptr;
HelpOpener* g_help = nullptr;
ErrorWindow* g_error = nullptr;
DesktopOpener* g_opener = nullptr;

} // namespace

MessageBoxes& messageBoxes() {
    return installed(g_boxes, "message boxes");
}
void setMessageBoxes(MessageBoxes* boxes) {
    g_boxes = boxes;
}
void msgBox(const QString& text, const QString& title, MsgIcon icon) {
    messageBoxes().show(text, title, icon);
}

ScreenInfo& screen() {
    return installed(g_screen, "screen information");
}
void setScreen(ScreenInfo* info) {
    g_screen = info;
}

UserInfo& user() {
    return installed(g_user, "user information");
}
void setUser(UserInfo* info) {
    g_user = info;
}

HelpOpener& help() {
    return installed(g_help, "help opener");
}
void setHelp(HelpOpener* opener) {
    g_help = opener;
}

ErrorWindow& errorWindow() {
    return installed(g_error, "error window");
}
void setErrorWindow(ErrorWindow* window) {
    g_error = window;
}

DesktopOpener& desktopOpener() {
    return installed(g_opener, "desktop opener");
}
void setDesktopOpener(DesktopOpener* opener) {
    g_opener = opener;
}

} // namespace platform
