#pragma once

#include <QString>

namespace startup {
// Installs the desktop implementations of every seam; the program calls this once at start.
void installDesktopSeams(const QString& programDir);
} // namespace startup
