// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/Seam.h"

#include <QByteArray>
#include <QString>

namespace platform {

// The desktop's opener: hands a URL to the program the desktop has registered for its scheme
// (a mailto: request to the mail program).
class DesktopOpener {
public:
    virtual ~DesktopOpener() = default;
    // url is fully percent-encoded. Returns "" once the registered program has been started, else
    // why nothing was started, in the reader's language.
    virtual QString openUrl(const QByteArray& url) = 0;
};

extern Seam<DesktopOpener> desktopOpener;

} // namespace platform
