// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "db/jet/JetReader.h"

#include <QList>
#include <QString>

namespace db::jet {

// Copies a Jet file into a new SQLite database at target, running libmdb in a child process
// (importerProgram() in its worker mode) held to a time and a memory limit. The child writes a
// temporary file beside target; it becomes target only once it has been checked. An existing
// target is replaced. Raises EngineError for every failure, including a child that hangs or crashes.
QList<TableCount> importIsolated(const QString& source, const QString& target);

} // namespace db::jet
