// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace platform {
// Called inside a catch (...) that goes on: logs with qCritical what was caught, and where.
void logCaught(const char* where);
} // namespace platform
