// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/LogCaught.h"

#include <QtGlobal>

#include <exception>

namespace platform {

// Rethrows the exception now being handled with a bare throw, so this must run inside a catch
// block; outside one, std::terminate is called.
void logCaught(const char* where) {
    try {
        throw;
    } catch (const std::exception& e) {
        qCritical("velmora: %s: %s", where, e.what());
    } catch (...) {
        qCritical("velmora: %s: an exception of unknown type", where);
    }
}

} // namespace platform
