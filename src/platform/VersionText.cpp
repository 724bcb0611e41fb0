// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/VersionText.h"

using namespace Qt::Literals::StringLiterals;

namespace platform {

QString versionText(const QString& program, const QString& version) {
    return program + u' ' + version +
           u"\nCopyright (C) 2026 The velmora developers.\n"
           u"License GPL-3.0-or-later: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
           u"This is free software: you are free to change and redistribute it.\n"
           u"There is NO WARRANTY, to the extent permitted by law.\n"_s;
}

} // namespace platform
