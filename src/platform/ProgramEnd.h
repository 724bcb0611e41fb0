// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/Seam.h"

namespace platform {

// Ends the program at once, as the main window's exit commands do: no further handler of any window
// runs. The program's implementation leaves the process; tests record the request.
class ProgramEnd {
public:
    virtual ~ProgramEnd() = default;
    virtual void endNow() = 0;
};

extern Seam<ProgramEnd> programEnd;

// Ends the program at once through the installed implementation.
void endProgram();

} // namespace platform

namespace platform {
// The program's own: leaves the process at once with exit code 0, without running the handlers,
// destructors or event loops still pending (the configuration file is never left half-written:
// its writes are atomic).
class ProcessEnd : public ProgramEnd {
public:
    void endNow() override;
};
} // namespace platform
