// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/grid/GridErrors.h"

#include "app/ShowError.h"
#include "db/Engine.h"

using namespace Qt::Literals::StringLiterals;

namespace gridErrors {

// The number is shown as text, together with a fixed heading and the description.
void Show(int number, const QString& description) {
    app::showError(QString::number(number), u" Πρόβλημα στην ανεύρεση των στοιχείων "_s, description);
}

// This passes on the engine error's number and description.
void Show(const db::EngineError& error) {
    Show(error.number(), error.description());
}

} // namespace gridErrors
