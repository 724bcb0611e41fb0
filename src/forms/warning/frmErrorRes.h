// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "forms/shared/Form.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The resolution warning: shows gErrDescr and leaves "OK" or "CANCEL" in gDialogResult.
class frmErrorRes : public forms::Form {
    Q_OBJECT
public:
    explicit frmErrorRes(QWidget* parent = nullptr);

    void Command1_Click();
    void cmdExit_Click();

protected:
    void Form_Load() override;

private:
    QLabel* Label3;
    QPlainTextEdit* rErrorDescr;
    QPushButton* Command1;
    QPushButton* cmdExit;
};
