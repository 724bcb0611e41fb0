// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <chrono>

// Every SQLite file read of this process (through the default file system layer) waits `delay`
// first, as a file on a slow disc would: a reading of a whole collection then takes long enough to
// be caught while it runs. Zero (the start) reads at full speed.
namespace slowReads {

void install();
void setDelay(std::chrono::microseconds delay);

} // namespace slowReads
