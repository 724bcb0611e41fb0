// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "support/Widgets.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QString>
#include <QWidget>

// What the error window shows the reader: its three boxes, found by their names.
struct ShownError {
    QString code;
    QString message;
    QString description;
};

inline ShownError shownError(const QWidget& errorWindow) {
    // Empty for a window that is not the error window, so that a test compares and says so.
    const auto code = namedChildren<QLineEdit>(errorWindow, "rErrorCode");
    const auto message = namedChildren<QPlainTextEdit>(errorWindow, "rErrorMsg");
    const auto description = namedChildren<QPlainTextEdit>(errorWindow, "rErrorDescr");
    if (code.size() != 1 || message.size() != 1 || description.size() != 1)
        return {};
    return {code.first()->text(), message.first()->toPlainText(), description.first()->toPlainText()};
}
