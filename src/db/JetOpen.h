// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace db {

// Turns a Jet database file into an SQLite copy that the engine then serves like any collection.
// Returns the copy's path; raises EngineError when the file cannot be imported.
QString importedCopyOf(const QString& jetFile);

} // namespace db
