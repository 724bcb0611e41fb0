// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/PlatformSeams.h"

void FakeMessageBoxes::show(const QString& text, const QString& title, platform::MsgIcon icon) {
    // The message is recorded before onShow runs, so the callback finds it as the last entry of
    // shown.
    shown.push_back({text, title, icon});
    if (onShow)
        onShow(shown.back());
}

QString FakeDrives::driveRoot(QChar letter) const {
    // Looks up the upper-cased letter, so 'c' finds a folder stored under 'C'. Unknown letters
    // give a null string.
    const auto it = roots.find(letter.toUpper());
    return it == roots.end() ? QString() : it->second;
}
