// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/browser/frmLexis.h"

#include "app/AppState.h"
#include "app/genSQL.h"
#include "app/genSounds.h"
#include "db/Engine.h"
#include "forms/grid/ClickLabel.h"
#include "forms/grid/FlexGridView.h"
#include "forms/grid/GridPicture.h"
#include "forms/grid/ListBoxView.h"
#include "forms/grid/SoundSpot.h"
#include "forms/grid/Twips.h"
#include "forms/shared/Accessible.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

frmLexis::frmLexis(QWidget* parent)
    : forms::GridForm(2900, forms::kBrowserPicture, QColor(0x3d, 0x26, 0x00), parent) {
    setObjectName(u"frmLexis"_s);
    setWindowTitle(u"Επιλογή κατηγορίας"_s);

    Label2 = new QLabel(u"Επιλέξτε μια ή περισσότερες κατηγορίες"_s, this);
    Label2->setObjectName(u"Label2"_s);
    mCat = new forms::ListBoxView(this);
    mCat->setObjectName(u"mCat"_s);
    mCat->setSelectionMode(QAbstractItemView::MultiSelection);
    mCat->setMinimumHeight(120);
    Label2->setBuddy(mCat);
    Check1 = new QCheckBox(this);
    Check1->setObjectName(u"Check1"_s);
    Label1 = new forms::ClickLabel(this);
    Label1->setObjectName(u"Label1"_s);
    Label1->setText(u"Όλες οι κατηγορίες"_s);
    Label8 = new QLabel(u"Με διπλό κλικ βλέπετε όλο το κείμενο"_s, this);
    Label8->setObjectName(u"Label8"_s);

    auto* all = new QHBoxLayout;
    all->addWidget(Check1);
    all->addWidget(Label1);
    all->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label2);
    layout->addWidget(mCat);
    layout->addLayout(all);
    layout->addSpacing(8);
    layout->addWidget(Label8);
    layout->addWidget(m_grid, 1);
    layout->addLayout(bottomRow());
    sizeGrid(QSize(twipsToPixels(7980), twipsToPixels(4065)));

    setTabOrder(mCat, Check1);
    tabOrderFrom(Check1);
    mCat->setFocus();
    describeControls();

    connect(mCat, &forms::ListBoxView::Click, this, &frmLexis::mCat_Click);
    connect(Check1, &QCheckBox::toggled, this, &frmLexis::Check1_Click);
    connect(Label1, &forms::ClickLabel::clicked, this, &frmLexis::Label1_Click);
}

void frmLexis::describeControls() {
    forms::describe(mCat, forms::spokenCaption(Label2->text()));
    // The box has no caption of its own; the label beside it is its caption.
    forms::describe(Check1, forms::spokenCaption(Label1->text()));
    describeGridControls(Label8->text());
}

void frmLexis::Form_Load() {
    genSounds::NoticeIfNoDisc();
    b_process = True16;
    const auto shown = LoadCategories();
    ResetBrowserForm();
    ClearClauses();
    // A collection that cannot be read (locked, damaged) fails both reads the same way: the reader
    // is told once.
    LoadGrid(shown);
}

std::optional<db::EngineError> frmLexis::LoadCategories() {
    mCat->Clear();
    return genSQL::SqlFillList(*mCat, db::Listing::categories(), u"category"_s);
}

void frmLexis::ResetBrowserForm() {
    b_process = False16;
    mList->hide();
    imgSound->hide();
    imgPrint->hide();
    b_process = True16;
    lineSound[0]->hide();
    lineSound[1]->hide();
    Check1->setChecked(false);
    // The player has no control of its own to hide.
    iSound = False16;
}

void frmLexis::ClearClauses() {
    setListing(db::Listing::jokes());
    sOrder.clear();
}

void frmLexis::mCat_Click() {
    if (b_process != True16)
        return;
    QStringList names;
    for (int i = 0; i < mCat->ListCount(); ++i)
        if (mCat->Selected(i))
            names << mCat->List(i);
    // With no entry selected the grid keeps its rows, and the clause stays the one they came from,
    // so that printing prints what the grid shows.
    if (!names.isEmpty()) {
        setListing(db::Listing::categoryIs(names));
        LoadGrid();
    }
}

void frmLexis::Check1_Click() {
    b_process = False16;
    int n = 0;
    if (!Check1->isChecked()) {
        for (int i = 0; i < mCat->ListCount(); ++i)
            mCat->setSelected(i, false);
        mCat->setListIndex(-1);
    } else {
        for (int i = 0; i < mCat->ListCount(); ++i) {
            mCat->setSelected(i, true);
            ++n;
        }
    }
    b_process = True16;
    // Unticking "all categories" lists nothing, whatever the categories are called.
    setListing(n > 0 ? db::Listing::jokes() : db::Listing::noJoke());
    LoadGrid();
}

void frmLexis::Label1_Click() {
    Check1->setChecked(!Check1->isChecked());
}
