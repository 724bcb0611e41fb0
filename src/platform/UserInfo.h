// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/Seam.h"

#include <QString>

namespace platform {

class UserInfo {
public:
    virtual ~UserInfo() = default;
    // The name under which the current user is logged on, whole; "" when the system reports none.
    virtual QString loginName() = 0;
};

extern Seam<UserInfo> user;

} // namespace platform
