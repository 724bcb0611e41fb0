// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/grid/GridForm.h"

#include "app/AppState.h"
#include "app/ListedIds.h"
#include "app/genInit.h"
#include "app/genSQL.h"
#include "app/genSounds.h"
#include "db/Engine.h"
#include "forms/grid/ClickLabel.h"
#include "forms/grid/FlexGridView.h"
#include "forms/grid/GridErrors.h"
#include "forms/grid/GridPicture.h"
#include "forms/grid/ListBoxView.h"
#include "forms/grid/SoundSpot.h"
#include "forms/grid/Twips.h"
#include "forms/print/frmEktiposiX.h"
#include "forms/shared/Accessible.h"
#include "forms/shared/openModal.h"
#include "forms/viewer/frmResults.h"
#include "platform/MessageBoxes.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace forms {

namespace {
// Row numbers are 16-bit and the header takes row 0.
constexpr int kMaxListedJokes = 32766;
} // namespace

GridForm::GridForm(int categoryColWidth, const QString& background, QColor ink, QWidget* parent)
    : Form(parent), m_categoryColWidth(categoryColWidth), m_background(background), m_ink(ink) {
    m_grid = new FlexGridView(this);
    m_grid->setObjectName(u"m_grid"_s);
    mList = new ListBoxView(this);
    mList->setObjectName(u"mList"_s);
    soundSpot = new SoundSpot(this);
    imgSound = soundSpot->image();
    lineSound = {soundSpot->line(0), soundSpot->line(1)};
    imgPrint = new ClickLabel(u":/velmora/images/print.svg"_s, QSize(40, 40), u"Εκτύπωση"_s, this);
    imgPrint->setObjectName(u"imgPrint"_s);
    QSizePolicy keepPlace = imgPrint->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    imgPrint->setSizePolicy(keepPlace);
    cmdNext = new QPushButton(u">"_s, this);
    cmdNext->setObjectName(u"cmdNext"_s);
    cmdNext->setFixedSize(40, 40);
    cmdOK = new QPushButton(u"Επιστροφή"_s, this);
    cmdOK->setObjectName(u"cmdOK"_s);
    for (QPushButton* button : {cmdNext, cmdOK})
        button->setAutoDefault(false);
    setCancelButton(cmdOK);

    connect(m_grid, &FlexGridView::Click, this, &GridForm::m_grid_Click);
    connect(m_grid, &FlexGridView::DblClick, this, &GridForm::m_grid_DblClick);
    connect(imgSound, &ClickLabel::clicked, this, &GridForm::imgSound_Click);
    connect(imgPrint, &ClickLabel::clicked, this, &GridForm::imgPrint_Click);
    connect(cmdNext, &QPushButton::clicked, this, &GridForm::cmdNext_Click);
    connect(cmdOK, &QPushButton::clicked, this, &GridForm::cmdOK_Click);
    iSound.follow(*speech);
    m_stretch.setSingleShot(true);
    connect(&m_stretch, &QTimer::timeout, this, &GridForm::stretchBackground);
    // A reading is no recording left to play on: it ends with the window.
    connect(this, &Form::unloaded, speech.get(), &sound::VoiceReading::stop);
}

void GridForm::stopSound() {
    genSounds::StopWave(*MMSound);
    speech->stop();
}

QHBoxLayout* GridForm::bottomRow() {
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(soundSpot);
    bottom->addWidget(imgPrint);
    bottom->addStretch(1);
    bottom->addWidget(cmdNext);
    bottom->addSpacing(24);
    bottom->addWidget(cmdOK);
    return bottom;
}

void GridForm::tabOrderFrom(QWidget* last) {
    setTabOrder(last, m_grid);
    setTabOrder(m_grid, imgSound);
    setTabOrder(imgSound, imgPrint);
    setTabOrder(imgPrint, cmdNext);
    setTabOrder(cmdNext, cmdOK);
}

void GridForm::sizeGrid(QSize gridSize) {
    m_grid->setMinimumSize(gridSize);
    resize(minimumSizeHint());
    m_grid->setMinimumSize(gridSize.width(), gridSize.height() / 3);
}

void GridForm::describeGridControls(const QString& gridHint) {
    forms::describe(m_grid, u"Λίστα ανεκδότων"_s, gridHint);
    soundSpot->followPlaying(iSound);
    forms::describe(imgPrint, imgPrint->toolTip(), u"Εκτύπωση των ανεκδότων της λίστας"_s);
    forms::describe(cmdNext, cmdNext->text(), u"Άνοιγμα του επιλεγμένου ανεκδότου"_s);
    forms::describe(cmdOK, cmdOK->text());
}

void GridForm::cmdNext_Click() {
    stopSound();
    m_grid_DblClick();
    iSound = False16;
}

void GridForm::cmdOK_Click() {
    Unload();
}

void GridForm::setListing(const db::Listing& listing) {
    m_listing = listing;
    p_sWhere = listing.where();
}

void GridForm::LoadGrid(const std::optional<db::EngineError>& justShown) {
    std::optional<app::ListingFailure> failure;
    std::optional<db::EngineError> leftOut;
    {
        // The whole listing reaches the views as one change each.
        ListBoxView::Batch listBatch(*mList);
        FlexGridView::Batch gridBatch(*m_grid);
        clearListing();
        sOrder = u" ORDER BY category "_s;
        try {
            // Counted and read from one opening of the collection.
            const std::unique_ptr<db::Recordset> listing = genSQL::SqlOpenListing(m_listing);
            const qint16 n = genSQL::SqlCount(*listing);
            if (n > kMaxListedJokes) {
                failure = app::ListingFailure{db::errc::Overflow, app::TooManyRows(kMaxListedJokes)};
            } else if (n > 0) {
                setUpGrid(n);
                app::appState().gIdCount = 1;
                leftOut = genSQL::SqlFillGrid(*mList, *m_grid, *listing);
                failure = app::storeListedIds(
                    mList->ListCount(), mList->ItemRange(), [this](int i) { return mList->ItemValue(i); },
                    [this](int i) { return mList->List(i); });
            }
        } catch (const db::EngineError& error) {
            failure = app::ListingFailure{error.number(), error.description()};
        }
        // A listing that cannot be shown whole is not shown at all.
        if (failure)
            clearListing();
        imgPrint->setVisible(!failure && mList->ListCount() > 0);
        imgSound->hide();
        m_grid->setRow(0);
    }
    // Reported once the views show the state again, since the error window runs its own loop.
    m_errors.setQuietRepeats(quietRepeats);
    if (failure) {
        if (m_errors.showFailure(*failure, justShown))
            gridErrors::Show(failure->number, failure->description);
    } else if (leftOut) {
        // The jokes that cannot be read are named once in this window; the others stay listed.
        if (m_errors.showLeftOut(*leftOut))
            gridErrors::Show(*leftOut);
    } else {
        m_errors.succeeded();
    }
}

void GridForm::clearListing() {
    mList->Clear();
    app::AppState& s = app::appState();
    std::fill(s.gIdList.begin() + 1, s.gIdList.end(), qint16(0));
    m_grid->setRows(1);
}

void GridForm::setUpGrid(int rows) {
    m_grid->setRows(rows + 1);
    m_grid->setCols(3);
    m_grid->setRow(0);
    const QString headers[] = {u"A/A"_s, u"Τίτλος"_s, u"Κατηγορία"_s};
    for (int col = 0; col < 3; ++col) {
        m_grid->setCol(col);
        m_grid->setText(headers[col]);
    }
    m_grid->setColWidth(0, 450);
    m_grid->setColWidth(1, 5000);
    m_grid->setColWidth(2, m_categoryColWidth);
    m_grid->setColAlignment(0, 3);
    m_grid->setColAlignment(1, 1);
    m_grid->setColAlignment(2, 1);
}

void GridForm::m_grid_Click() {
    app::AppState& s = app::appState();
    stopSound();
    iSound = False16;
    m_grid->setCol(0);
    m_grid->setColSel(2);
    s.gCurrentRow = qint16(m_grid->RowSel());
    if (s.gCurrentRow > 0 && s.gSoundOn == True16) {
        imgSound->show();
        if (genSounds::PlaysByItself())
            imgSound_Click();
    }
}

void GridForm::m_grid_DblClick() {
    app::AppState& s = app::appState();
    const int r = m_grid->RowSel();
    s.gCurrentRow = qint16(r);
    if (r < 1) {
        platform::msgBox(u"Επιλέξτε πρώτα μια λέξη!."_s, u"Ειδοποίηση"_s);
    } else {
        qint16 id = 0;
        if (app::ToId(mList->List(r - 1), id)) {
            s.gCurrentId = id;
            genInit::ClearRecord();
            qint16 loaded = 1;
            try {
                loaded = genSQL::SqlLoadRecord(u"tblMain"_s, QString());
            } catch (const db::EngineError& error) {
                gridErrors::Show(error);
            }
            if (loaded == 0) {
                stopSound();
                // Hidden while the viewer is open; shown again afterwards, still inside the wait
                // that opened this window, so it is modal again and the reader closes it as before.
                hide();
                forms::openModal<frmResults>(searchWord());
                show();
            }
        } else {
            gridErrors::Show(db::errc::Overflow, app::BadId(mList->List(r - 1)));
        }
        m_grid->setRow(r);
    }
    m_grid->setCol(0);
    m_grid->setColSel(2);
}

void GridForm::imgSound_Click() {
    app::AppState& s = app::appState();
    const int row = m_grid->RowSel();
    if (row < 1)
        return;
    qint16 id = 0;
    if (!app::ToId(mList->List(row - 1), id))
        return;
    // A failed look-up has shown its error and gives an empty name.
    const QString where = u" WHERE id="_s + QString::number(id);
    const QString name = genSQL::SqlGetField(u"tblMain"_s, where, QString(), u"soundFile"_s);
    // A joke without a recording is read aloud when the voice can be heard, and is silent otherwise.
    const bool readAloud = genSounds::ReadsAloud(name);
    if (name.isEmpty() && !readAloud)
        return;
    if (s.gSoundOn != True16)
        return;
    soundSpot->setReadsAloud(readAloud);
    soundSpot->togglePlayback(*MMSound, *speech, iSound, name, [&where] {
        return genSounds::JokeSpeech(genSQL::SqlGetField(u"tblMain"_s, where, QString(), u"titlos"_s),
                                     genSQL::SqlGetField(u"tblMain"_s, where, QString(), u"perigrafi"_s));
    });
}

void GridForm::imgPrint_Click() {
    stopSound();
    iSound = False16;
    // p_sWhere carries its values through db::SqlText, so the statement runs as it was built.
    app::appState().gReportSQL = u" SELECT * FROM tblMain "_s + p_sWhere;
    forms::openModal<frmEktiposiX>();
}

bool GridForm::event(QEvent* event) {
    // The texts written straight on the picture take its ink, so a dark theme's light text never
    // lands on the light picture.
    if (event->type() == QEvent::ChildPolished) {
        auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child());
        if (qobject_cast<QLabel*>(child) || qobject_cast<QCheckBox*>(child)) {
            QPalette palette = child->palette();
            palette.setColor(QPalette::WindowText, m_ink);
            child->setPalette(palette);
        }
    }
    return Form::event(event);
}

void GridForm::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    if (backgroundFits()) {
        painter.drawPixmap(0, 0, m_backgroundPixels);
        return;
    }
    // A new window, or a new size: the picture is stretched straight onto the window, and the copy
    // at this size that later paints take is made once the window is on screen. Making it first
    // held a new window's first paint for a second picture's worth of fresh memory.
    painter.setClipRegion(event->region());
    drawPicture(painter);
    m_stretch.start();
}

QSize GridForm::pixelSize() const {
    return (QSizeF(size()) * devicePixelRatioF()).toSize();
}

bool GridForm::backgroundFits() const {
    return m_backgroundPixels.size() == pixelSize() &&
           m_backgroundPixels.devicePixelRatio() == devicePixelRatioF();
}

void GridForm::stretchBackground() {
    // Keystrokes repaint the texts written on the picture: from this copy they are a copy of pixels,
    // not a stretch of the picture.
    if (backgroundFits() || !isVisible())
        return;
    QPixmap pixels(pixelSize());
    pixels.setDevicePixelRatio(devicePixelRatioF());
    pixels.fill(Qt::transparent);
    QPainter painter(&pixels);
    drawPicture(painter);
    painter.end();
    m_backgroundPixels = pixels;
}

void GridForm::drawPicture(QPainter& painter) const {
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(rect()), gridPicture(m_background, devicePixelRatioF()));
}

} // namespace forms
