// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/ProgramEnd.h"

#include "platform/Seam.h"

#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {
ProgramEnd* g_end = nullptr;
}

ProgramEnd& programEnd() {
    return installed(g_end, "program end");
}

void setProgramEnd(ProgramEnd* end) {
    g_end = end;
}

void endProgram() {
    programEnd().endNow();
}

void ProcessEnd::endNow() {
    std::fflush(nullptr);
    std::_Exit(0);
}

} // namespace platform
