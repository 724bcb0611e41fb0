// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>

namespace platform {

// Makes `bytes` of memory ready for the windows opened next: from now on freed memory, large
// blocks included, stays with the program for its next allocations, and that much is touched now
// and freed again. A window's first paint then finds its pages instead of having each handed over
// by the system at first touch, which in a virtual machine costs about as much as the painting.
// Called once the main window shows, while the reader looks at it.
void reserveHeap(std::size_t bytes);

} // namespace platform
