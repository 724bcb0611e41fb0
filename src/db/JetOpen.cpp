// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "db/JetOpen.h"

#include "db/jet/JetCache.h"

namespace db {

QString importedCopyOf(const QString& jetFile) {
    return jet::cachedImportOf(jetFile);
}

} // namespace db
