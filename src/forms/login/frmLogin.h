// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "forms/shared/Form.h"

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// User name and password, checked against tblAuthority, and where the database lies: beside the
// program or in the root of a network drive. The outcome goes back through gLoginState.
class frmLogin : public forms::Form {
    Q_OBJECT
public:
    explicit frmLogin(QWidget* parent = nullptr);

    void cLocal_Click();
    void cLAN_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    void Form_Load() override;
    void showEvent(QShowEvent* event) override;

private:
    std::array<QLabel*, 2> lblLabels{}; // 0: user name, 1: password
    QLineEdit* txtUserName;
    QLabel* Label1;
    QLineEdit* txtPassword;
    QLabel* Label2;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QCheckBox* cLAN;
    QGroupBox* fLAN;
    QLabel* Label5;
    QComboBox* cLANSel;
    QLabel* Label6;
    QLineEdit* sLANDB;
    QCheckBox* cLocal;
    QGroupBox* fLocal;
    QLineEdit* sLocalDB;
    QCheckBox* cUser;
    // Why the remembered login did not hold, when the reason is not the reader's (the collection's
    // disc or network failed); hidden otherwise.
    QLabel* lblWhy;

    void layOut(); // the widgets in their places; the window keeps its size
    void describeControls();
    // The original's answer to a login that is not right: the message, and the password selected.
    void refuseEntry();
    bool m_centred = false;
};
