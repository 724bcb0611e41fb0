// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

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
    const auto* code = errorWindow.findChild<QLineEdit*>(QStringLiteral("rErrorCode"));
    const auto* message = errorWindow.findChild<QPlainTextEdit*>(QStringLiteral("rErrorMsg"));
    const auto* description = errorWindow.findChild<QPlainTextEdit*>(QStringLiteral("rErrorDescr"));
    if (!code || !message || !description)
        return {};
    return {code->text(), message->toPlainText(), description->toPlainText()};
}
