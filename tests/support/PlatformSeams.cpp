// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/PlatformSeams.h"

void FakeMessageBoxes::show(const QString& text, const QString& title, platform::MsgIcon icon) {
    shown.push_back({text, title, icon});
    if (onShow)
        onShow(shown.back());
}

QString FakeDrives::driveRoot(QChar letter) const {
    const auto it = roots.find(letter.toUpper());
    return it == roots.end() ? QString() : it->second;
}

PlatformSeams::PlatformSeams() {
    platform::setMessageBoxes(&messages);
    platform::setScreen(&screen);
    platform::setUser(&user);
    platform::setHelp(&help);
    platform::setDrives(&drives);
    platform::setProgramEnd(&programEnd);
    platform::setMailTransport(&mail);
}

PlatformSeams::~PlatformSeams() {
    platform::setMessageBoxes(nullptr);
    platform::setScreen(nullptr);
    platform::setUser(nullptr);
    platform::setHelp(nullptr);
    platform::setDrives(nullptr);
    platform::setProgramEnd(nullptr);
    platform::setMailTransport(nullptr);
}
