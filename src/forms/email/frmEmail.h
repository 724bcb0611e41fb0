// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "forms/shared/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;

// Asks for the address to which the joke on screen is sent. Answers through gDialogResult and
// gMailTo.
class frmEmail : public forms::Form {
    Q_OBJECT
public:
    explicit frmEmail(QWidget* parent = nullptr);

    void cmdOK_Click();
    void cmdCancel_Click();

private:
    QLabel* Label1;
    QLineEdit* tMailTo;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QLabel* Image1;
};
