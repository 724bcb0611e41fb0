// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "forms/shared/Form.h"

class QLabel;
class QPushButton;

// The people and organisations behind the collection, and where to ask for information.
class frmPeri : public forms::Form {
    Q_OBJECT
public:
    explicit frmPeri(QWidget* parent = nullptr);

    void cmdOK_Click();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* Label4;
    QLabel* Label10;
    QLabel* Label7;
    QLabel* Label8;
    QLabel* Label11;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label9;
    QPushButton* cmdOK;
};
