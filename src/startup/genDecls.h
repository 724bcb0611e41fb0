// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/Seam.h"

#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>

namespace forms {
class Form;
} // namespace forms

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

// Makes the login window that Main shows on each pass of its loop, afresh each time: the program's
// factory (programLoginWindows()) makes frmLogin, tests install their own.
using LoginWindowFactory = std::function<std::unique_ptr<forms::Form>()>;
extern platform::Seam<LoginWindowFactory> loginWindows;
LoginWindowFactory& programLoginWindows();

// The text the resolution warning shows when the screen is smaller than 800 x 600.
QString ScreenWarningText();

} // namespace genDecls
