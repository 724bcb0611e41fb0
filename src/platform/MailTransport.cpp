// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/MailTransport.h"

#include "platform/Seam.h"

namespace platform {
namespace {
MailTransport* g_mail = nullptr;
}

MailTransport& mailTransport() {
    return installed(g_mail, "mail transport");
}

void setMailTransport(MailTransport* transport) {
    g_mail = transport;
}

} // namespace platform
