// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>

class Form;

namespace genDecls {

// A login window could not be made or shown; the reader has been told. The program ends with a
// failure status.
class LoginWindowError : public std::runtime_error {
public:
    explicit LoginWindowError(const QString& why);
};

// Start-up: paths and state, screen check, configuration, login loop, then the main window.
// gProgramDir must hold the program directory and gSettingsDir the folder of the configuration
// file (empty: the program directory). Returns true when the main window was shown, so
// the program runs on. Raises LoginWindowError.
bool Main();

// The login window that Main shows on each pass of its loop, built afresh each time. An empty
// factory restores the program's own window.
using LoginWindowFactory = std::function<std::unique_ptr<Form>()>;
void setLoginWindowFactory(LoginWindowFactory factory);

// The text the resolution warning shows when the screen is smaller than 800 x 600.
QString ScreenWarningText();

} // namespace genDecls
