// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "forms/grid/GridForm.h"

class QLabel;
class QLineEdit;
class QTimer;

// The word search: every change of the word lists the jokes whose text holds it.
class frmSearch : public forms::GridForm {
    Q_OBJECT
public:
    explicit frmSearch(QWidget* parent = nullptr);

    void ResetSearchForm();
    void BuildSearchWhere();
    void tWord_Change();
    // Tells a screen reader how many jokes the word found (in the field's name); runs on its own
    // a moment after the last key.
    void announceCount();
    static constexpr int kCountDelayMs = 700;

protected:
    void Form_Load() override;

    QString searchWord() const override;

private:
    QLabel* Label3;
    QLineEdit* tWord;
    QLabel* Label8;
    QLabel* Label2;
    QTimer* m_countTimer;

    void describeControls();
};
