// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/login/frmLogin.h"

#include "app/AppState.h"
#include "app/Login.h"
#include "app/Settings.h"
#include "app/ShowError.h"
#include "forms/shared/Accessible.h"
#include "forms/shared/Taskbar.h"
#include "platform/DriveTable.h"
#include "platform/MessageBoxes.h"
#include "platform/UserInfo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

QLabel* makeLabel(const QString& name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

QLineEdit* makeBox(const QString& name, QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    return box;
}

QCheckBox* makeCheck(const QString& name, const QString& text, QWidget* parent) {
    auto* check = new QCheckBox(text, parent);
    check->setObjectName(name);
    return check;
}

// The mark as a picture, the caption as text in the palette's button colours, readable on any theme.
QPushButton* makePictureButton(const QString& name, const QString& picture, const QString& caption,
                               QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setIcon(QIcon(picture));
    button->setIconSize(QSize(30, 36));
    button->setMinimumWidth(110);
    return button;
}

// A frame keeps its room while hidden, so the window does not change size when the location changes.
QGroupBox* makeFrame(const QString& name, const QString& caption, QWidget* parent) {
    auto* frame = new QGroupBox(caption, parent);
    frame->setObjectName(name);
    QSizePolicy policy = frame->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    frame->setSizePolicy(policy);
    return frame;
}

} // namespace

// Builds every widget, places them with layOut, fixes the Tab order and connects the handlers; the
// starting state (hidden frames, ticks, user name) is set later by Form_Load. The flags give a
// dialog with only a title and a close button, and a hint for a fixed size.
frmLogin::frmLogin(QWidget* parent) : forms::Form(parent) {
    setObjectName(u"frmLogin"_s);
    setWindowTitle(u"Συμπληρώστε τον κωδικό"_s);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    // Both caption labels share one object name and are told apart by the "Index" property. The
    // "&" gives each an Alt key, and the buddy passes the focus to its box.
    lblLabels[0] = makeLabel(u"lblLabels"_s, u"&User Name:"_s, this);
    lblLabels[0]->setProperty("Index", 0);
    txtUserName = makeBox(u"txtUserName"_s, this);
    lblLabels[0]->setBuddy(txtUserName);
    // The default user name from Settings is shown as a visible hint. It is read once, here, so a
    // later change to the setting is not seen until a new window is built.
    Label1 = makeLabel(u"Label1"_s, u"User Name = "_s + Settings::DefaultUser.toString(), this);

    lblLabels[1] = makeLabel(u"lblLabels"_s, u"&Password:"_s, this);
    lblLabels[1]->setProperty("Index", 1);
    txtPassword = makeBox(u"txtPassword"_s, this);
    txtPassword->setEchoMode(QLineEdit::Password);
    // Every typed character shows as "*" whatever the desktop style prefers.
    txtPassword->setStyleSheet(u"QLineEdit { lineedit-password-character: 42; }"_s);
    lblLabels[1]->setBuddy(txtPassword);
    Label2 = makeLabel(u"Label2"_s, u"Password =    "_s + Settings::DefaultPassword.toString(), this);

    // As the default button, OK is pressed by Enter in either text box.
    cmdOK = makePictureButton(u"cmdOK"_s, u":/velmora/icons/ok.svg"_s, u"OK"_s, this);
    cmdOK->setDefault(true);
    cmdCancel = makePictureButton(u"cmdCancel"_s, u":/velmora/icons/cancel.svg"_s, u"Cancel"_s, this);

    cLAN = makeCheck(u"cLAN"_s, u"Χρήση Τοπικού δικτύου "_s, this);
    fLAN = makeFrame(u"fLAN"_s, u"Toπικό δίκτυο"_s, this);
    Label5 = makeLabel(u"Label5"_s, u"Μονάδα"_s, fLAN);
    cLANSel = new QComboBox(fLAN);
    cLANSel->setObjectName(u"cLANSel"_s);
    // The drive box is editable so that a letter can be typed to choose a drive.
    cLANSel->setEditable(true);
    // Typing a letter chooses a drive; it never adds to the list.
    cLANSel->setInsertPolicy(QComboBox::NoInsert);
    Label6 = makeLabel(u"Label6"_s, u"Βάση δεδομένων"_s, fLAN);
    sLANDB = makeBox(u"sLANDB"_s, fLAN);
    Label5->setBuddy(cLANSel);
    Label6->setBuddy(sLANDB);

    cLocal = makeCheck(u"cLocal"_s, u"Χρήση Τοπικής βάσης "_s, this);
    fLocal = makeFrame(u"fLocal"_s, u"Toπική Βάση δεδομένων"_s, this);
    sLocalDB = makeBox(u"sLocalDB"_s, fLocal);
    sLocalDB->setToolTip(
        u"Συμπληρώστε το όνομα του αρχείου mdb που βρίσκεται κάτω από τον κατάλογο της εφαρμογής"_s);

    cUser = makeCheck(u"cUser"_s, u"Να μην ξανα-εμφανιστεί το μήνυμα"_s, this);

    // Runs only once every widget above exists, because it puts them in layouts and gives them
    // parents.
    layOut();

    // The Tab order runs through the user name, the password, the two location ticks, the tick
    // under them and the buttons, and ends in the frames' fields. Qt's Tab passes over widgets in
    // a hidden frame.
    QWidget::setTabOrder(txtUserName, txtPassword);
    QWidget::setTabOrder(txtPassword, cLocal);
    QWidget::setTabOrder(cLocal, cUser);
    QWidget::setTabOrder(cUser, cLAN);
    QWidget::setTabOrder(cLAN, cmdOK);
    QWidget::setTabOrder(cmdOK, cmdCancel);
    QWidget::setTabOrder(cmdCancel, cLANSel);
    QWidget::setTabOrder(cLANSel, sLANDB);
    QWidget::setTabOrder(sLANDB, sLocalDB);

    // toggled is emitted on every change of the tick, also from code, and never when the tick
    // stays as it was: the location handlers rely on both.
    connect(cLocal, &QCheckBox::toggled, this, &frmLogin::cLocal_Click);
    connect(cLAN, &QCheckBox::toggled, this, &frmLogin::cLAN_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmLogin::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmLogin::cmdCancel_Click);
    setCancelButton(cmdCancel);
    // Runs last because it reads the captions and tooltips set above.
    describeControls();
}

void frmLogin::layOut() {
    // Upper left: the two rows with their hints, then the buttons.
    auto* credentials = new QGridLayout;
    credentials->addWidget(lblLabels[0], 0, 0);
    credentials->addWidget(txtUserName, 0, 1);
    credentials->addWidget(Label1, 0, 2);
    credentials->addWidget(lblLabels[1], 1, 0);
    credentials->addWidget(txtPassword, 1, 1);
    credentials->addWidget(Label2, 1, 2);
    txtUserName->setMinimumWidth(150);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    buttons->addStretch(1);
    // The button row fills row 2 across columns 1 and 2, so it sits under the boxes and their
    // hints and leaves the label column empty.
    credentials->addLayout(buttons, 2, 1, 1, 2);

    // Below the buttons: the two location boxes, the local frame to their right.
    auto* locationChecks = new QVBoxLayout;
    locationChecks->addWidget(cLocal);
    locationChecks->addWidget(cLAN);
    locationChecks->addStretch(1);
    auto* localBox = new QVBoxLayout(fLocal);
    localBox->addWidget(sLocalDB);
    localBox->addStretch(1);
    auto* location = new QHBoxLayout;
    location->addLayout(locationChecks);
    // A stretch of 1 gives the local frame all the spare width beside the ticks.
    location->addWidget(fLocal, 1);

    auto* left = new QVBoxLayout;
    left->addLayout(credentials);
    left->addSpacing(8);
    left->addLayout(location);

    // At the right: the network frame.
    auto* lanBox = new QVBoxLayout(fLAN);
    lanBox->addWidget(Label5);
    lanBox->addWidget(cLANSel);
    lanBox->addSpacing(6);
    lanBox->addWidget(Label6);
    lanBox->addWidget(sLANDB);
    lanBox->addStretch(1);
    sLANDB->setMinimumWidth(140);

    auto* top = new QHBoxLayout;
    // The left part takes the spare width, and the network frame keeps its own natural width.
    top->addLayout(left, 1);
    top->addSpacing(8);
    top->addWidget(fLAN);

    lblWhy = new QLabel(this);
    lblWhy->setObjectName(u"lblWhy"_s);
    lblWhy->setWordWrap(true);
    lblWhy->setTextFormat(Qt::PlainText);
    lblWhy->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // The reason text is wrapped and held to 560 pixels, so a long message makes the window taller
    // rather than very wide. It stays hidden until Form_Load has a reason to show.
    lblWhy->setMaximumWidth(560);
    lblWhy->hide();

    auto* whole = new QVBoxLayout(this);
    whole->addWidget(lblWhy);
    whole->addLayout(top);
    whole->addWidget(cUser);
    // The window's size always follows the layout's size hint. Hidden frames keep their room, so
    // switching the location does not resize the window, but showing lblWhy does make it taller.
    whole->setSizeConstraint(QLayout::SetFixedSize);
}

void frmLogin::describeControls() {
    using forms::describe;
    using forms::spokenCaption;
    // The hints beside the two boxes are visible; a screen reader hears them with the box.
    describe(txtUserName, spokenCaption(lblLabels[0]->text()), Label1->text());
    describe(txtPassword, spokenCaption(lblLabels[1]->text()), Label2->text());
    // The two buttons are pictures of their words.
    describe(cmdOK, cmdOK->text());
    describe(cmdCancel, cmdCancel->text());
    describe(cLAN, spokenCaption(cLAN->text()));
    describe(cLANSel, spokenCaption(Label5->text()));
    // The drive box can be typed into; its typing field is a control of its own.
    describe(cLANSel->lineEdit(), spokenCaption(Label5->text()));
    describe(sLANDB, spokenCaption(Label6->text()));
    describe(cLocal, spokenCaption(cLocal->text()));
    describe(sLocalDB, spokenCaption(fLocal->title()), sLocalDB->toolTip());
    describe(cUser, spokenCaption(cUser->text()));
}

// Every show keeps the window out of the taskbar. It is centred only on the first show, so a
// window shown again stays where the reader left it. It uses the screen the window is on, or the
// primary screen if it has none. The frame geometry, title bar included, is centred on the area
// that is free of desktop panels.
void frmLogin::showEvent(QShowEvent* event) {
    forms::Form::showEvent(event);
    forms::keepOutOfTaskbar(*this);
    if (m_centred)
        return;
    m_centred = true;
    if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(s->availableGeometry().center());
        move(frame.topLeft());
    }
}

// Both frames are hidden first. The cLocal tick then starts unticked, so setChecked(true) emits
// toggled, and cLocal_Click shows the local frame and fills its file name; the network frame stays
// hidden.
void frmLogin::Form_Load() {
    fLAN->hide();
    fLocal->hide();

    txtUserName->setText(app::loginNameShown(platform::user().loginName()));

    cLocal->setChecked(true);

    QString unreadable;
    // A remembered login that holds sets gLoginState to "OK" and closes the window before the
    // reader does anything. If it fails with a reason, the reason is shown and given to a screen
    // reader. With an empty reason, nothing is shown.
    if (app::checkRememberedLogin(&unreadable)) {
        app::appState().gLoginState = u"OK"_s;
        Unload();
    } else if (!unreadable.isEmpty()) {
        lblWhy->setText(u"Η αυτόματη σύνδεση δεν έγινε: "_s + unreadable);
        lblWhy->show();
        forms::describe(lblWhy, lblWhy->text());
    }
}

// Ticking one location unticks the other, and that change reaches the other handler, which hides
// its frame. Unticking the one that is ticked leaves both unticked, and cmdOK_Click then sends the
// location as Unchanged. Each tick overwrites any file name the reader typed.
void frmLogin::cLocal_Click() {
    if (cLocal->isChecked()) {
        fLocal->show();
        cLAN->setChecked(false);
        sLocalDB->setText(u"Qvvvbts.xcm"_s);
    } else {
        fLocal->hide();
    }
}

void frmLogin::cLAN_Click() {
    if (cLAN->isChecked()) {
        fLAN->show();
        // The list is cleared and refilled on each tick, so no letter appears twice and the
        // tooltips show the drive table as it is at that moment.
        cLANSel->clear();
        cLANSel->addItems({u"C"_s, u"D"_s, u"E"_s, u"F"_s, u"I"_s, u"H"_s, u"W"_s, u"Z"_s});
        // The letters stay as they were; each says which folder it stands for here.
        for (int i = 0; i < cLANSel->count(); ++i) {
            const QString letter = cLANSel->itemText(i);
            // An empty folder from driveRoot means the letter leads nowhere, and the other wording
            // is chosen.
            const QString folder = platform::drives().driveRoot(letter.at(0));
            const QString where =
                folder.isEmpty()
                    ? u"Η μονάδα %1: δεν αντιστοιχεί σε φάκελο: δεν ορίζεται στον φάκελο drives και δεν "
                      "υπάρχει συνδεδεμένος δίσκος γι' αυτήν."_s.arg(letter)
                    : u"Η μονάδα %1: είναι ο φάκελος %2"_s.arg(letter, QDir::toNativeSeparators(folder));
            // The same text serves as the tooltip and as the spoken description of each entry.
            cLANSel->setItemData(i, where, Qt::ToolTipRole);
            cLANSel->setItemData(i, where, Qt::AccessibleDescriptionRole);
        }
        cLANSel->setCurrentIndex(0);
        sLANDB->setText(u"Qvvvbts.xcm"_s);
        // This unticks cLocal, whose handler then hides the local frame.
        cLocal->setChecked(false);
    } else {
        fLAN->hide();
    }
}

// The entry starts with an Unchanged location and empty drive and file name. A ticked box replaces
// them; with neither ticked they stay. The last field carries the cUser tick.
void frmLogin::cmdOK_Click() {
    app::LoginEntry entry{txtUserName->text(), txtPassword->text(), app::LoginLocation::Unchanged, {}, {},
                          cUser->isChecked()};
    if (cLocal->isChecked()) {
        entry.location = app::LoginLocation::Local;
        entry.fileName = sLocalDB->text();
    } else if (cLAN->isChecked()) {
        entry.location = app::LoginLocation::Network;
        entry.drive = cLANSel->currentText();
        entry.fileName = sLANDB->text();
    }
    // Only LoggedIn and Cancelled close the window. Failed shows the error and leaves every field
    // as it was. Refused goes to refuseEntry.
    const app::LoginOutcome outcome = app::checkLogin(entry);
    switch (outcome.verdict) {
    case app::LoginVerdict::LoggedIn:
        // The login still counts when it could not be stored. The reader is told which settings
        // file failed and why, and the window closes anyway.
        if (outcome.notRemembered)
            platform::msgBox(
                u"Η σύνδεση δεν ήταν δυνατό να απομνημονευτεί: το αρχείο ρυθμίσεων δεν γράφεται."_s +
                    u"\n\n"_s + outcome.notRemembered->file + u"\n"_s + outcome.notRemembered->description,
                u"Ειδοποίηση"_s, platform::MsgIcon::Exclamation);
        Unload();
        return;
    case app::LoginVerdict::Cancelled:
        Unload();
        return;
    case app::LoginVerdict::Failed:
        // The window stays for another try.
        app::showError(u"FRM LOGIN"_s, u"Η διαδρομή της Βάσης Δεδομένων ΔΕΝ είναι σωστή"_s,
                       outcome.errorDescription);
        return;
    case app::LoginVerdict::Refused:
        refuseEntry();
        return;
    }
}

// The message is shown first, then the focus goes to the password. The whole password is selected,
// so the next typing replaces it.
void frmLogin::refuseEntry() {
    platform::msgBox(u"Invalid Password, try again!"_s, u"Login"_s);
    txtPassword->setFocus();
    txtPassword->setSelection(0, int(txtPassword->text().size()));
}

// Records the cancellation in the shared state that the caller reads, then closes the window.
void frmLogin::cmdCancel_Click() {
    app::appState().gLoginState = u"CANCEL"_s;
    Unload();
}
