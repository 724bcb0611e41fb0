// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdio>
#include <cstdlib>

namespace platform {

// The installed implementation of a seam. A seam left empty is a wiring mistake of the program or
// of a test, never a user's: it ends the process with a line that names it.
template <class T> T& installed(T* seam, const char* what) {
    if (!seam) {
        std::fprintf(stderr, "velmora: no %s installed\n", what);
        std::abort();
    }
    return *seam;
}

} // namespace platform
