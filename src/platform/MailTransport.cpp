// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/MailTransport.h"

#include "platform/Seam.h"

namespace platform {
constinit Seam<MailTransport> mailTransport{"mail transport"};

} // namespace platform
