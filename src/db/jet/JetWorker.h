// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace db::jet {

// The child side of an isolated import: copies source into the SQLite file target and reports the
// tables read (or the error) on its standard output, in the form readWorkerReport understands.
// libmdb's own warnings are sent nowhere so they never mix with the report. Returns the exit code.
int runImportWorker(const QString& source, const QString& target);

} // namespace db::jet
