// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/Seam.h"

#include <QString>

namespace platform {

enum class MsgIcon { None, Information, Exclamation, Critical };

// A message box with a single OK button.
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    virtual void show(const QString& text, const QString& title, MsgIcon icon) = 0;
};

extern Seam<MessageBoxes> messageBoxes;

// Shows text and title with an OK button and waits until the reader closes it.
void msgBox(const QString& text, const QString& title, MsgIcon icon = MsgIcon::None);

} // namespace platform
