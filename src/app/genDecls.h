#pragma once

namespace genDecls {
// Start-up: paths and state, screen check, configuration, login loop, then the main window.
// Returns true when the main window was shown, so the program runs on.
bool Main();
} // namespace genDecls
