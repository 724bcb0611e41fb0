#pragma once

#include "platform/PasswordPrompt.h"

namespace platform {
// Asks in a small dialog with the typed characters hidden.
class DesktopPasswordPrompt : public PasswordPrompt {
public:
    std::optional<QString> askPassword(const QString& server, const QString& user) override;
};
} // namespace platform
