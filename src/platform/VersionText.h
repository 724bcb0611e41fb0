// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace platform {

// What `--version` prints, as GNU programs print it: "PROGRAM VERSION", then the copyright, the
// licence on a line of its own and the warranty notice. One text for the reader and velmora-admin.
QString versionText(const QString& program, const QString& version);

} // namespace platform
