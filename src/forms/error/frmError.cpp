// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/error/frmError.h"

#include "app/AppState.h"
#include "forms/shared/Accessible.h"

#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <utility>

using namespace Qt::Literals::StringLiterals;

frmError::frmError(QWidget* parent) : forms::Form(parent) {
    setObjectName(u"frmError"_s);
    setWindowTitle(u"Π Ρ Ο Β Λ Η Μ Α  - Επεξήγηση προβλήματος"_s);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // Dark red ground with white labels.
    setStyleSheet(u"frmError { background-color: rgb(149, 12, 4); }"
                  "QLabel { background-color: rgb(149, 12, 4); color: white; font-weight: bold; }"_s);

    Label1 = new QLabel(u"Κωδικός "_s, this);
    Label1->setObjectName(u"Label1"_s);
    rErrorCode = new QLineEdit(this);
    rErrorCode->setObjectName(u"rErrorCode"_s);
    rErrorCode->setReadOnly(true);
    Label2 = new QLabel(u"Πρόβλημα"_s, this);
    Label2->setObjectName(u"Label2"_s);
    rErrorMsg = new QPlainTextEdit(this);
    rErrorMsg->setObjectName(u"rErrorMsg"_s);
    rErrorMsg->setReadOnly(true);
    rErrorMsg->setMaximumHeight(60);
    Label3 = new QLabel(u"Επεξήγηση"_s, this);
    Label3->setObjectName(u"Label3"_s);
    rErrorDescr = new QPlainTextEdit(this);
    rErrorDescr->setObjectName(u"rErrorDescr"_s);
    rErrorDescr->setReadOnly(true);
    // The caption as text, so it takes the palette's button colours; the style sheet above styles
    // only labels and the window's ground.
    cmdOK = new QPushButton(u"OK"_s, this);
    cmdOK->setObjectName(u"cmdOK"_s);
    cmdOK->setIcon(QIcon(u":/velmora/icons/ok.svg"_s));
    cmdOK->setIconSize(QSize(20, 24));
    cmdOK->setMinimumWidth(90);
    cmdOK->setDefault(true);
    cmdOK->setAccessibleName(u"OK"_s);
    // Each box is named by its label, which then is no text of its own to a screen reader.
    Label1->setBuddy(rErrorCode);
    Label2->setBuddy(rErrorMsg);
    Label3->setBuddy(rErrorDescr);
    for (auto [label, box] :
         {std::pair<QLabel*, QWidget*>{Label1, rErrorCode}, {Label2, rErrorMsg}, {Label3, rErrorDescr}})
        forms::describe(box, forms::spokenCaption(label->text()));
    forms::announceAsAlert(this);

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(rErrorCode, 0, 1);
    grid->addWidget(Label2, 1, 0, Qt::AlignTop);
    grid->addWidget(rErrorMsg, 1, 1);
    grid->addWidget(Label3, 2, 0, 1, 2);
    grid->addWidget(rErrorDescr, 3, 0, 1, 2);
    grid->addWidget(cmdOK, 4, 1, Qt::AlignRight);
    grid->setRowStretch(3, 1);
    resize(520, 360);

    connect(cmdOK, &QPushButton::clicked, this, &frmError::cmdOK_Click);
    setCancelButton(cmdOK);
}

void frmError::Form_Load() {
    const auto& s = app::appState();
    rErrorDescr->setPlainText(s.gErrDescr);
    rErrorMsg->setPlainText(s.gErrMsg);
    rErrorCode->setText(s.gErrCode);
    // What a screen reader says as the window appears: the problem and its explanation, then the code.
    setAccessibleDescription(Label2->text() + u": "_s + s.gErrMsg + u"\n"_s + Label3->text() + u": "_s +
                             s.gErrDescr + u"\n"_s + forms::spokenCaption(Label1->text()) + u": "_s +
                             s.gErrCode);
}

void frmError::cmdOK_Click() {
    Unload();
}
