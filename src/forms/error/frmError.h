// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "forms/shared/Form.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// Shows a failure in three parts: code, message and description.
class frmError : public forms::Form {
    Q_OBJECT
public:
    explicit frmError(QWidget* parent = nullptr);

    void cmdOK_Click();

protected:
    void Form_Load() override;

private:
    QLabel* Label1;
    QLineEdit* rErrorCode;
    QLabel* Label2;
    QPlainTextEdit* rErrorMsg;
    QLabel* Label3;
    QPlainTextEdit* rErrorDescr;
    QPushButton* cmdOK;
};
