// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/ProgramEnd.h"

#include "platform/Seam.h"

#include <cstdio>
#include <cstdlib>

namespace platform {
constinit Seam<ProgramEnd> programEnd{"program end"};

void endProgram() {
    programEnd().endNow();
}

void ProcessEnd::endNow() {
    std::fflush(nullptr);
    std::_Exit(0);
}

} // namespace platform
