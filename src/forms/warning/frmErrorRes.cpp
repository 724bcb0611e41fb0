// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/warning/frmErrorRes.h"

#include "app/AppState.h"
#include "forms/shared/Accessible.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

frmErrorRes::frmErrorRes(QWidget* parent) : forms::Form(parent) {
    setObjectName(u"frmErrorRes"_s);
    setWindowTitle(u"Π Ρ Ο Β Λ Η Μ Α  - Επεξήγηση προβλήματος"_s);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // Dark red ground and a white heading, as the error window.
    setStyleSheet(u"frmErrorRes { background-color: rgb(149, 12, 4); }"
                  "QLabel#Label3 { background-color: rgb(149, 12, 4); color: white; font-weight: bold;"
                  " font-size: 14pt; }"_s);

    Label3 = new QLabel(u"Π ρ ό β λ η μ α    ! ! ! "_s, this);
    Label3->setObjectName(u"Label3"_s);
    Label3->setAlignment(Qt::AlignCenter);
    rErrorDescr = new QPlainTextEdit(this);
    rErrorDescr->setObjectName(u"rErrorDescr"_s);
    rErrorDescr->setReadOnly(true);
    Command1 = new QPushButton(u"OK"_s, this);
    Command1->setObjectName(u"Command1"_s);
    Command1->setDefault(true);
    cmdExit = new QPushButton(u"Εξοδος"_s, this);
    cmdExit->setObjectName(u"cmdExit"_s);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Command1);
    buttons->addWidget(cmdExit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label3);
    layout->addWidget(rErrorDescr, 1);
    layout->addLayout(buttons);
    resize(480, 320);

    Label3->setBuddy(rErrorDescr);
    forms::describe(rErrorDescr, u"Πρόβλημα"_s);
    forms::announceAsAlert(this);
    // Esc answers as the frame's close button does: the program goes on, as with "OK".
    setCancelButton(Command1);

    connect(Command1, &QPushButton::clicked, this, &frmErrorRes::Command1_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmErrorRes::cmdExit_Click);
}

void frmErrorRes::Form_Load() {
    rErrorDescr->setPlainText(app::appState().gErrDescr);
    // Spoken whole as the window appears: the warning with the size the program needs.
    setAccessibleDescription(app::appState().gErrDescr);
}

void frmErrorRes::Command1_Click() {
    app::appState().gDialogResult = u"OK"_s;
    Unload();
}

void frmErrorRes::cmdExit_Click() {
    app::appState().gDialogResult = u"CANCEL"_s;
    Unload();
}
