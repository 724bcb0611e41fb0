// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "forms/grid/GridForm.h"

class QCheckBox;
class QLabel;

// The category browser: one or more categories chosen from a list, their jokes in the grid.
class frmLexis : public forms::GridForm {
    Q_OBJECT
public:
    explicit frmLexis(QWidget* parent = nullptr);

    // Returns the error it has shown, if the categories could not be read.
    std::optional<db::EngineError> LoadCategories();
    void ResetBrowserForm();
    void ClearClauses();
    void mCat_Click();
    void Check1_Click();
    void Label1_Click();

protected:
    void Form_Load() override;

private:
    QLabel* Label2;
    forms::ListBoxView* mCat;
    QCheckBox* Check1;
    forms::ClickLabel* Label1;
    QLabel* Label8;

    void describeControls();
};
