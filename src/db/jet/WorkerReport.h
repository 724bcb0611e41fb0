// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "db/Engine.h"
#include "db/jet/JetReader.h"

#include <QByteArray>
#include <QList>

// What the import child tells its parent, one line per table or one line for the error.
namespace db::jet {

QByteArray workerReport(const QList<TableCount>& tables);
QByteArray workerError(const EngineError& error);

// The tables a report lists. Raises the EngineError a report carries; returns false for a report
// that is neither (the child was stopped before it could answer).
bool readWorkerReport(const QByteArray& report, QList<TableCount>& tables);

} // namespace db::jet
