// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "db/Engine.h"

#include <QString>

namespace db {

// True for the errors of a medium or a network that failed under a file (EIO, ENOTCONN, ESTALE): the
// file itself may be sound, and reading it again later may work.
bool isMediumFailure(int errorNumber);

// errc::DiskOrNetwork for path: the reader is told that the disc or the network failed, not that the
// file is damaged. detail is what the system or the engine said.
EngineError mediumFailure(const QString& path, const QString& detail);

// Reads path from start to end (the engine has read it already, so this mostly hits the cache) and
// gives the errno of a read that failed, or 0 when every byte could be read. Tells a file that cannot
// be read from one whose contents are wrong.
int readFailureOf(const QString& path);

} // namespace db
