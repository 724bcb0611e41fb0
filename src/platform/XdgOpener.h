// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/DesktopOpener.h"

namespace platform {

// The freedesktop.org opener: xdg-mime names the program registered for the URL's scheme
// (x-scheme-handler/<scheme>, from the user's and the system's mimeapps.list), and xdg-open starts
// it, detached, so the program lives on after the reader ends and the reader never waits for it.
// Without a registered program nothing is started: xdg-open would fall back to a web browser.
class XdgOpener : public DesktopOpener {
public:
    QString openUrl(const QByteArray& url) override;
};

} // namespace platform
