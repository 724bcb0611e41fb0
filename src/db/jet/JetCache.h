// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace db::jet {

// The path of an SQLite copy of a Jet file: imported (in isolation) on first use and reused while
// the file's size and modification time stay the same. Copies are kept under cacheDir(), one per
// canonical path. Raises EngineError.
QString cachedImportOf(const QString& jetFile);

} // namespace db::jet
