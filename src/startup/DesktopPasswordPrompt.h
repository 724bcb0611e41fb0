// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/PasswordPrompt.h"

namespace startup {
// Asks in a small dialog with the typed characters hidden.
class DesktopPasswordPrompt : public platform::PasswordPrompt {
public:
    std::optional<QString> askPassword(const QString& server, const QString& user) override;
};
} // namespace startup
