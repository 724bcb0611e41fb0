// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/email/frmEmail.h"

#include "app/AppState.h"

#include <QBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

frmEmail::frmEmail(QWidget* parent) : forms::Form(parent) {
    setObjectName(u"frmEmail"_s);
    setWindowTitle(u"Αποστολή email"_s);
    // The flags give a fixed-size dialog with a title bar and a close button only.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    Label1 = new QLabel(
        u"Συμπληρώστε τη διεύθυνση που θέλετε να στείλετε το ανέκδοτο (πχ eleni@example.com)"_s, this);
    Label1->setObjectName(u"Label1"_s);
    Label1->setWordWrap(true);
    tMailTo = new QLineEdit(this);
    tMailTo->setObjectName(u"tMailTo"_s);
    // The buddy ties the label to the field, so the prompt is the field's caption.
    Label1->setBuddy(tMailTo);
    cmdOK = new QPushButton(u"Αποστολή"_s, this);
    cmdOK->setObjectName(u"cmdOK"_s);
    // As the default button, Return in the address field presses it.
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(u"Ακύρωση"_s, this);
    cmdCancel->setObjectName(u"cmdCancel"_s);
    Image1 = new QLabel(this);
    Image1->setObjectName(u"Image1"_s);
    // The envelope is rendered from its SVG at 64 by 64 pixels.
    Image1->setPixmap(QIcon(u":/velmora/email/envelope.svg"_s).pixmap(64, 64));
    Image1->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    auto* text = new QVBoxLayout;
    text->addWidget(Label1);
    text->addSpacing(8);
    text->addWidget(tMailTo);
    text->addStretch(1);
    auto* top = new QHBoxLayout;
    // Top alignment keeps the picture level with the prompt when the text column grows taller.
    top->addWidget(Image1, 0, Qt::AlignTop);
    top->addSpacing(8);
    top->addLayout(text, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* page = new QVBoxLayout(this);
    page->addLayout(top, 1);
    page->addLayout(buttons);
    // 5625 x 3915 twips at 15 twips per pixel.
    setFixedSize(375, 261);

    connect(cmdOK, &QPushButton::clicked, this, &frmEmail::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmEmail::cmdCancel_Click);
    // The cancel button runs cmdCancel_Click, which records "CANCEL".
    setCancelButton(cmdCancel);
}

// An empty field leaves gDialogResult as SendJoke cleared it, so the window closes with nothing
// sent. Text that holds only blanks is stored, and the address check refuses it later.
void frmEmail::cmdOK_Click() {
    // Taken as typed; the sending checks it.
    if (!tMailTo->text().isEmpty()) {
        app::appState().gDialogResult = u"OK"_s;
        app::appState().gMailTo = tMailTo->text();
    }
    Unload();
}

void frmEmail::cmdCancel_Click() {
    // Any value other than "OK" means no sending to SendJoke.
    app::appState().gDialogResult = u"CANCEL"_s;
    Unload();
}
