// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/credits/frmPeri.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSvgRenderer>

using namespace Qt::Literals::StringLiterals;

namespace {
// Every credit is built the same way. Plain text keeps anything in it from being read as markup,
// and the text wraps to its column's width.
QLabel* newLabel(QWidget* parent, const QString& name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    // On the Tab chain, so that a screen reader reaches every credit, the short ones too.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // This is set after the interaction flags because they change the focus policy themselves.
    // TabFocus lets Tab reach the label while a mouse click does not take the focus.
    label->setFocusPolicy(Qt::TabFocus);
    return label;
}
} // namespace

frmPeri::frmPeri(QWidget* parent) : forms::Form(parent) {
    setObjectName(u"frmPeri"_s);
    setWindowTitle(u"Συντελεστές του λεξικού Morvek"_s);
    // The flags give a fixed-size dialog with only a title bar and a close button, so there is no
    // minimise or maximise.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    // The line breaks put the contact details on a line of their own under the prompt. The
    // trailing break leaves room below them.
    Label4 = newLabel(this, u"Label4"_s,
                      u"Για οποιεσδήποτε πληροφορίες, απευθυνθείτε στα: "_s + u"\r\n"_s + u"210 555 0142"_s +
                          u"  "_s + u"και"_s + u"   "_s + u"info@morvek.example"_s + u"\r\n"_s);
    Label10 = newLabel(this, u"Label10"_s,
                       u"Διανέμεται μαζί με το τεύχος 37 του περιοδικού «Ψηφίδα», Μάρτιος 2026."_s);
    Label7 = newLabel(this, u"Label7"_s, u"Κείμενα:"_s);
    Label8 =
        newLabel(this, u"Label8"_s, u"10μελής επιτροπή αυστηρής προεπιλογής: "_s + u"Ελένη Σταματοπούλου"_s);
    Label11 = newLabel(this, u"Label11"_s, u"Έρευνα: "_s + u"Η συντακτική ομάδα της «Ψηφίδας»"_s);
    Label5 = newLabel(this, u"Label5"_s, u"Εκφώνηση:"_s);
    Label6 = newLabel(this, u"Label6"_s, u"Νίκος Αλεξίου"_s);
    Label1 = newLabel(this, u"Label1"_s, u"Προγραμματιστής:"_s);
    Label2 = newLabel(this, u"Label2"_s, u"Άρης Κωνσταντίνου (aris@morvek.example)"_s);
    Label3 = newLabel(this, u"Label3"_s, u"Παραγωγή "_s + u"Εκδόσεις Αλκυών Α.Ε."_s);
    Label9 = newLabel(this, u"Label9"_s,
                      u"© 2025–2026 Εκδόσεις Αλκυών Α.Ε. Με την επιφύλαξη παντός δικαιώματος."_s);
    // This is the window's only button. It both closes the window and is registered below as its
    // cancel button.
    cmdOK = new QPushButton(u"Επιστροφή"_s, this);
    cmdOK->setObjectName(u"cmdOK"_s);
    // As the default button, it is the one Return presses.
    cmdOK->setDefault(true);

    // Credits in white on brown, notices in white on the picture, the distribution notice in black.
    setStyleSheet(u"QLabel#Label1, QLabel#Label2, QLabel#Label5, QLabel#Label6, QLabel#Label7, QLabel#Label8,"
                  " QLabel#Label11 { background-color: rgb(164, 78, 51); color: white; padding: 3px; }"
                  " QLabel#Label1, QLabel#Label5, QLabel#Label7 { font-weight: bold; }"
                  " QLabel#Label3, QLabel#Label4, QLabel#Label9 { color: white; background: transparent; }"
                  " QLabel#Label3 { font-weight: bold; }"
                  " QLabel#Label10 { color: black; background-color: rgb(243, 230, 200); border-radius: 6px; "
                  "padding: 6px;"
                  " font-style: italic; }"_s);

    // Credits down the left, the contact and distribution notices at the right, production at the bottom.
    auto* credits = new QVBoxLayout;
    credits->setSpacing(4);
    // This order is the top-to-bottom order of the credits column. The Tab chain below lists the
    // same labels in the same order, so a change here must be made there too.
    for (QLabel* label : {Label7, Label8, Label11, Label5, Label6, Label1, Label2})
        credits->addWidget(label);
    credits->addStretch(1);
    auto* notices = new QVBoxLayout;
    notices->setSpacing(10);
    notices->addWidget(Label4);
    notices->addWidget(Label10);
    notices->addStretch(1);
    auto* columns = new QHBoxLayout;
    columns->setSpacing(24);
    // Both columns get stretch 1, so they share the width equally.
    columns->addLayout(credits, 1);
    columns->addLayout(notices, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 18, 18, 14);
    // Only the columns take extra height. The production line, the rights notice and the button
    // keep their natural height at the bottom.
    layout->addLayout(columns, 1);
    layout->addWidget(Label3);
    layout->addWidget(Label9);
    layout->addWidget(cmdOK, 0, Qt::AlignHCenter);
    // The window starts at 640 by 440 pixels. The notices wrap to whatever width the columns get.
    resize(640, 440);

    // Tab reads the credits as they are laid out, then the notices, then the button.
    QWidget* previous = nullptr;
    // Each pass links the previous widget to the next. After the loop, Tab runs through all twelve
    // widgets in the listed order.
    for (QWidget* w : std::initializer_list<QWidget*>{Label7, Label8, Label11, Label5, Label6, Label1, Label2,
                                                      Label4, Label10, Label3, Label9, cmdOK}) {
        if (previous)
            setTabOrder(previous, w);
        previous = w;
    }
    // Return closes the window at once, as before.
    cmdOK->setFocus();

    connect(cmdOK, &QPushButton::clicked, this, &frmPeri::cmdOK_Click);
    // The same button is given as the cancel button, so the window has a single way out.
    setCancelButton(cmdOK);
}

// Unload closes the window, and nothing is handed back to the caller.
void frmPeri::cmdOK_Click() {
    Unload();
}

// The picture is drawn behind the children each time the window paints.
void frmPeri::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QSvgRenderer renderer(u":/velmora/pictures/credits.svg"_s);
    // Ignoring the aspect ratio stretches the picture to fill the window at any size, with no
    // bands at the edges.
    renderer.setAspectRatioMode(Qt::IgnoreAspectRatio);
    // Labels styled with a transparent background show this picture through them.
    renderer.render(&painter, QRectF(rect()));
}
