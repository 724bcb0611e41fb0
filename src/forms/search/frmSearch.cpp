// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/search/frmSearch.h"

#include "app/AppState.h"
#include "app/SpokenCounts.h"
#include "app/genRoutines.h"
#include "app/genSQL.h"
#include "app/genSounds.h"
#include "db/Engine.h"
#include "db/JetLike.h"
#include "forms/grid/ClickLabel.h"
#include "forms/grid/FlexGridView.h"
#include "forms/grid/GridPicture.h"
#include "forms/grid/ListBoxView.h"
#include "forms/grid/SoundSpot.h"
#include "forms/grid/Twips.h"
#include "forms/shared/Accessible.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

frmSearch::frmSearch(QWidget* parent)
    : forms::GridForm(2300, forms::kSearchPicture, QColor(0x0b, 0x2a, 0x45), parent) {
    setObjectName(u"frmSearch"_s);
    setWindowTitle(u"Σύνθετη αναζήτηση"_s);
    quietRepeats = true; // the listing follows every key typed

    Label3 = new QLabel(u"Πληκτρολογείστε τη λέξη που θέλετε"_s, this);
    Label3->setObjectName(u"Label3"_s);
    tWord = new QLineEdit(this);
    tWord->setObjectName(u"tWord"_s);
    Label3->setBuddy(tWord);
    Label8 = new QLabel(u"Με διπλό κλικ στη λέξη βλέπετε τις λεπτομέρειες"_s, this);
    Label8->setObjectName(u"Label8"_s);
    // The first two letters are Latin.
    Label2 = new QLabel(u"To πρόγραμμα ψάχνει σε ολόκληρη τη βάση, στα λήματα αλλά και στα ίδια τα ανέκδοτα "
                        "για τη συγκεκριμένη λέξη. Τα αποτελέσματα εμφανίζονται στην πιο πάνω λίστα"_s,
                        this);
    Label2->setObjectName(u"Label2"_s);
    Label2->setWordWrap(true);

    auto* word = new QHBoxLayout;
    word->addWidget(tWord, 1);
    word->addSpacing(12);
    word->addWidget(Label8);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label3);
    layout->addLayout(word);
    layout->addWidget(m_grid, 1);
    layout->addWidget(Label2);
    layout->addLayout(bottomRow());
    sizeGrid(QSize(twipsToPixels(7440), twipsToPixels(4065)));

    // The reader types at once; Tab then goes down the window.
    tabOrderFrom(tWord);
    tWord->setFocus();
    describeControls();

    connect(tWord, &QLineEdit::textChanged, this, &frmSearch::tWord_Change);
    // The number found is told once the reader stops typing, not at every key.
    m_countTimer = new QTimer(this);
    m_countTimer->setSingleShot(true);
    m_countTimer->setInterval(kCountDelayMs);
    connect(m_countTimer, &QTimer::timeout, this, &frmSearch::announceCount);
}

void frmSearch::announceCount() {
    const QString found = app::jokesFound(m_grid->Rows() - 1);
    // Spoken now, and kept in the field's name for a reader who comes back to the field later.
    forms::describe(tWord, forms::spokenCaption(Label3->text()) + u": "_s + found, Label2->text());
    forms::announce(tWord, found);
}

void frmSearch::describeControls() {
    forms::describe(tWord, forms::spokenCaption(Label3->text()), Label2->text());
    describeGridControls(Label8->text());
}

void frmSearch::Form_Load() {
    genSounds::NoticeIfNoDisc();
    ResetSearchForm();
    BuildSearchWhere();
    LoadGrid();
    // Usually made ready while the main window was shown; otherwise (a file changed since) on a
    // worker now, while the reader reads this window: the first key then costs what the others do.
    genSQL::SqlPrepareCollection();
}

void frmSearch::ResetSearchForm() {
    b_process = False16;
    mList->hide();
    tWord->clear();
    imgSound->hide();
    lineSound[0]->hide();
    lineSound[1]->hide();
    imgPrint->hide();
    b_process = True16;
    // The player has no control of its own to hide.
    iSound = False16;
}

void frmSearch::BuildSearchWhere() {
    setListing(db::Listing::jokes());
    sOrder.clear();
    const QString word = tWord->text();
    if (word.isEmpty())
        return;
    // The word is a value, not SQL: its wildcards stay wildcards, a quote is just a character.
    const QString pattern = u'*' + genRoutines::TrimBlanks(word) + u'*';
    // A "[" list still being typed matches nothing until its "]" comes, instead of an error at
    // every key.
    if (!db::JetPattern::isComplete(pattern)) {
        setListing(db::Listing::noJoke());
        return;
    }
    // The title as well as the text: the window says it searches the whole collection.
    setListing(db::Listing::titleOrTextLike(pattern));
}

QString frmSearch::searchWord() const {
    // The word as the search uses it.
    return genRoutines::TrimBlanks(tWord->text());
}

void frmSearch::tWord_Change() {
    if (b_process != True16)
        return;
    BuildSearchWhere();
    LoadGrid();
    m_countTimer->start();
}
