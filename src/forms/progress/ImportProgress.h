// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "db/jet/JetSettings.h"

#include <QWidget>

class QLabel;

namespace forms {

// A small window that says the reader is reading an original Jet file, shown while an import that
// takes longer than a moment runs (the first start with a remembered login shows no other window).
// The import waits in this thread: each word from it lets the window paint, never takes input.
class ImportProgress : public QWidget, public db::jet::ImportWaiting {
    Q_OBJECT
public:
    // An import shorter than this shows nothing.
    static constexpr int kShowAfterMs = 500;

    explicit ImportProgress(QWidget* parent = nullptr);
    void waiting(const QString& source, int elapsedMs) override;
    void ended() override;

private:
    QLabel* lblWait;
};

} // namespace forms
