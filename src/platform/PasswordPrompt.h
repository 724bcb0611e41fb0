// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <optional>

namespace platform {

// Asks the reader for the password of a mail server. The program asks in a dialog; tests answer.
class PasswordPrompt {
public:
    virtual ~PasswordPrompt() = default;
    // The password typed, or nothing when the reader declines.
    virtual std::optional<QString> askPassword(const QString& server, const QString& user) = 0;
};

} // namespace platform
