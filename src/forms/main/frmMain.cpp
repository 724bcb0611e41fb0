// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/main/frmMain.h"

#include "app/AppState.h"
#include "app/Settings.h"
#include "app/genSQL.h"
#include "app/genSounds.h"
#include "forms/browser/frmLexis.h"
#include "forms/credits/frmPeri.h"
#include "forms/grid/ClickLabel.h"
#include "forms/grid/ListingPreparation.h"
#include "forms/search/frmSearch.h"
#include "forms/shared/Accessible.h"
#include "forms/shared/HelpPages.h"
#include "forms/shared/ScreenFit.h"
#include "forms/shared/openModal.h"
#include "platform/HelpOpener.h"
#include "platform/LogCaught.h"
#include "platform/ProgramEnd.h"
#include "sound/WavePlayer.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QShortcut>
#include <QStatusBar>
#include <QSvgRenderer>
#include <QTimer>
#include <QToolBar>

using namespace Qt::Literals::StringLiterals;

namespace {
const QString CoverPicture = u":/velmora/pictures/cover.svg"_s;
} // namespace

frmMain::frmMain(QWidget* parent) : QMainWindow(parent), MMSound(sound::newWavePlayer()) {
    setObjectName(u"frmMain"_s);
    setWindowTitle(Settings::CollectionTitle.toString() + u" - "_s + Settings::CollectionIssue.toString());
    setWindowIcon(QIcon(u":/velmora/icons/velmora.svg"_s));
    buildMenus();
    buildToolbar();
    buildPicture();
    buildStatusBar();
    describeControls();
    resize(780, 540);

    // F1 opens the help as everywhere else; unlike the Help command it leaves the introduction playing.
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, [this] {
        platform::help().openHelp(app::appState().gHelpFile, forms::helpPageOf(objectName()));
    });
    // F10 opens the menu, as on the desktop's other programs.
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(f10, &QShortcut::activated, this, [this] {
        menuBar()->setFocus(Qt::ShortcutFocusReason);
        menuBar()->setActiveAction(h1->menuAction());
    });
}

void frmMain::describeControls() {
    // The toolbar's pictures speak their tooltips and are on the Tab chain.
    for (QAction* action : Toolbar1->actions()) {
        if (QWidget* button = Toolbar1->widgetForAction(action)) {
            // The first picture's tooltip (the original's) does not say that it opens the categories.
            forms::describe(button, action->toolTip(),
                            action->data() == u"cmdLexis"_s ? u"Ανοίγει τις κατηγορίες ανεκδότων"_s
                                                            : QString());
            button->setFocusPolicy(Qt::TabFocus);
        }
    }
    forms::describe(Image1, windowTitle());
    forms::describe(Label1, Label1->toolTip());
    forms::describe(Panel1, Panel1->text());
    forms::describe(Panel2, Panel2->text());
    forms::describe(Panel3, u"Ημερομηνία"_s);
}

frmMain::~frmMain() = default;

void frmMain::buildMenus() {
    h1 = menuBar()->addMenu(u"Αρχείο"_s);
    h1->setObjectName(u"h1"_s);
    mnuLexis = h1->addAction(u"Κατηγορίες ανεκδότων"_s);
    mnuLexis->setObjectName(u"mnuLexis"_s);
    mnuSearch = h1->addAction(u"Σύνθετη αναζήτηση με λέξεις κλειδιά"_s);
    mnuSearch->setObjectName(u"mnuSearch"_s);
    hgh = h1->addSeparator();
    hgh->setObjectName(u"hgh"_s);
    mnuSound = h1->addAction(u"Ήχος"_s);
    mnuSound->setObjectName(u"mnuSound"_s);
    mnuSound->setCheckable(true);
    mnuSound->setChecked(true);
    gw = h1->addSeparator();
    gw->setObjectName(u"gw"_s);
    mnuExit = h1->addAction(u"Έξοδος"_s);
    mnuExit->setObjectName(u"mnuExit"_s);

    h3 = menuBar()->addMenu(u"Περί"_s);
    h3->setObjectName(u"h3"_s);
    mnuHelp = h3->addAction(u"Βοήθεια"_s);
    mnuHelp->setObjectName(u"mnuHelp"_s);
    mnuPeri = h3->addAction(u"Συντελεστές"_s);
    mnuPeri->setObjectName(u"mnuPeri"_s);

    connect(mnuLexis, &QAction::triggered, this, &frmMain::mnuLexis_Click);
    connect(mnuSearch, &QAction::triggered, this, &frmMain::mnuSearch_Click);
    connect(mnuSound, &QAction::triggered, this, &frmMain::mnuSound_Click);
    connect(mnuExit, &QAction::triggered, this, &frmMain::mnuExit_Click);
    connect(mnuHelp, &QAction::triggered, this, &frmMain::mnuHelp_Click);
    connect(mnuPeri, &QAction::triggered, this, &frmMain::mnuPeri_Click);
}

void frmMain::buildToolbar() {
    // Its title names it for a screen reader too: Qt 6.4 takes a tool bar's title for its name,
    // Qt 6.8 only an accessible name.
    Toolbar1 = addToolBar(u"Γραμμή εργαλείων"_s);
    Toolbar1->setAccessibleName(Toolbar1->windowTitle());
    Toolbar1->setObjectName(u"Toolbar1"_s);
    Toolbar1->setMovable(false);
    Toolbar1->setFloatable(false);
    Toolbar1->setIconSize(QSize(32, 32));
    Toolbar1->toggleViewAction()->setVisible(false);
    struct Button {
        QString key;
        QString tip;
        QString icon;
    };
    const Button buttons[] = {
        {u"cmdLexis"_s, u"Αναζήτηση με λέξεις"_s, u"lexis"_s},
        {u"cmdSearch"_s, u"Σύνθετη αναζήτηση"_s, u"search"_s},
        {u"cmdPeri"_s, u"Συντελεστές εφαρμογής"_s, u"peri"_s},
        {u"cmdHelp"_s, u"Βοήθεια"_s, u"help"_s},
        {u"cmdExit"_s, u"Έξοδος από την εφαρμογή"_s, u"exit"_s},
    };
    for (const Button& b : buttons) {
        QAction* action =
            Toolbar1->addAction(QIcon(u":/velmora/icons/toolbar/"_s + b.icon + u".svg"_s), b.tip);
        action->setObjectName(b.key);
        action->setData(b.key);
        action->setToolTip(b.tip);
        if (QWidget* button = Toolbar1->widgetForAction(action))
            button->setObjectName(b.key);
    }
    connect(Toolbar1, &QToolBar::actionTriggered, this, &frmMain::Toolbar1_ButtonClick);
}

void frmMain::buildPicture() {
    Image1 = new QLabel(this);
    Image1->setObjectName(u"Image1"_s);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setMinimumSize(320, 200);
    Image1->setAutoFillBackground(true);
    QPalette ground = Image1->palette();
    ground.setColor(QPalette::Window, QColor(44, 26, 61));
    Image1->setPalette(ground);
    Image1->installEventFilter(this);
    setCentralWidget(Image1);

    // No text and no ground of its own: only the hand pointer shows where a click opens the categories.
    Label1 = new forms::ClickLabel(Image1);
    Label1->setObjectName(u"Label1"_s);
    Label1->makePictureCommand();
    Label1->setToolTip(u"Κατηγορίες ανεκδότων"_s);
    connect(Label1, &forms::ClickLabel::clicked, this, &frmMain::Label1_Click);
}

void frmMain::buildStatusBar() {
    StatusBar1 = statusBar();
    StatusBar1->setObjectName(u"StatusBar1"_s);
    StatusBar1->setSizeGripEnabled(true);
    Panel1 = new QLabel(Settings::StatusText.toString(), StatusBar1);
    Panel1->setObjectName(u"Panel1"_s);
    Panel1->setToolTip(Panel1->text());
    Panel2 = new QLabel(Settings::CollectionShortTitle.toString(), StatusBar1);
    Panel2->setObjectName(u"Panel2"_s);
    Panel2->setToolTip(Panel2->text());
    Panel3 = new QLabel(StatusBar1);
    Panel3->setObjectName(u"Panel3"_s);
    StatusBar1->addWidget(Panel1, 2);
    StatusBar1->addWidget(Panel2, 1);
    StatusBar1->addPermanentWidget(Panel3);
    showDate();
    // The date panel keeps itself current, also across midnight.
    m_dateTimer = new QTimer(this);
    m_dateTimer->setInterval(30 * 1000);
    connect(m_dateTimer, &QTimer::timeout, this, &frmMain::showDate);
    m_dateTimer->start();
}

void frmMain::showDate() {
    Panel3->setText(QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat));
}

void frmMain::placeClickArea() {
    // The open book of the cover: the middle of the picture, where the pixmap is drawn.
    const QPixmap picture = Image1->pixmap();
    QRect area = Image1->rect();
    if (!picture.isNull()) {
        const QSize size = picture.deviceIndependentSize().toSize();
        area = QRect(QPoint(0, 0), size);
        area.moveCenter(Image1->rect().center());
    }
    Label1->setGeometry(area.x() + area.width() * 22 / 100, area.y() + area.height() * 24 / 100,
                        area.width() * 56 / 100, area.height() * 56 / 100);
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Image1 && event->type() == QEvent::Resize) {
        QSvgRenderer renderer(CoverPicture);
        QSize size = renderer.defaultSize();
        size.scale(Image1->size(), Qt::KeepAspectRatio);
        const qreal ratio = Image1->devicePixelRatioF();
        QPixmap picture(size * ratio);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
        painter.end();
        Image1->setPixmap(picture);
        placeClickArea();
    }
    return QMainWindow::eventFilter(watched, event);
}

// Closing the home window ends the program: the windows it leaves open (the help) go with it, so
// that none keeps the program running without it.
void frmMain::closeEvent(QCloseEvent* event) {
    QMainWindow::closeEvent(event);
    if (!event->isAccepted())
        return;
    QList<QPointer<QWidget>> windows;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window != this && window->isVisible())
            windows << window;
    }
    for (const QPointer<QWidget>& window : windows) {
        if (window)
            window->close();
    }
}

// Once the window has been painted for the first time, never before (start-up must not wait for
// it): the collection is made ready on a worker, and what the listing windows draw made ready, while
// the reader looks at this window, so that the first window opened from it answers as fast as every
// later one.
void frmMain::paintEvent(QPaintEvent* event) {
    QMainWindow::paintEvent(event);
    if (m_painted)
        return;
    m_painted = true;
    QTimer::singleShot(0, this, [this] {
        genSQL::SqlPrepareCollection();
        forms::prepareListingWindows(devicePixelRatioF());
    });
}

void frmMain::Show() {
    Form_Load();
    forms::placeOnScreen(this);
    show();
}

void frmMain::Form_Load() {
    auto& s = app::appState();
    genSounds::FindSoundDisc();
    if (!s.gSoundDrive.isEmpty()) {
        s.gSoundOn = True16;
    } else {
        s.gSoundOn = False16;
        genSounds::ShowSoundsNotFound();
    }
    // The mark shows whether sound is on, so that one click turns it on where no disc was found.
    mnuSound->setChecked(s.gSoundOn == True16);
    if (s.gSoundOn == True16 && genSounds::PlaysByItself())
        genSounds::PlayWave(*MMSound, genSounds::IntroWavePath());
}

template <class T> void frmMain::openChild() {
    genSounds::StopWave(*MMSound);
    hide();
    try {
        forms::openModal<T>();
    } catch (...) {
        // Whatever the child did, this window comes back.
        platform::logCaught("a window opened from the main window");
    }
    show();
}

void frmMain::Label1_Click() {
    mnuLexis_Click();
}

void frmMain::mnuLexis_Click() {
    openChild<frmLexis>();
}

void frmMain::mnuSearch_Click() {
    openChild<frmSearch>();
}

void frmMain::mnuPeri_Click() {
    openChild<frmPeri>();
}

void frmMain::mnuHelp_Click() {
    genSounds::StopWave(*MMSound);
    // The Help menu's command opens the contents; F1 the page of this window.
    platform::help().openHelp(app::appState().gHelpFile, QString::fromUtf16(forms::kHelpContents));
}

void frmMain::mnuExit_Click() {
    genSounds::StopWave(*MMSound);
    platform::endProgram();
}

void frmMain::mnuSound_Click() {
    // The state decides, not the mark Qt has already moved; the mark then shows the new state.
    auto& s = app::appState();
    s.gSoundOn = s.gSoundOn == True16 ? False16 : True16;
    mnuSound->setChecked(s.gSoundOn == True16);
}

void frmMain::Toolbar1_ButtonClick(QAction* button) {
    genSounds::StopWave(*MMSound);
    const QString key = button ? button->data().toString() : QString();
    if (key == u"cmdLexis"_s)
        mnuLexis_Click();
    else if (key == u"cmdSearch"_s)
        mnuSearch_Click();
    else if (key == u"cmdPeri"_s)
        mnuPeri_Click();
    else if (key == u"cmdHelp"_s)
        mnuHelp_Click();
    else if (key == u"cmdExit"_s)
        platform::endProgram();
}
