// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/grid/GridForm.h"

#include "app/AppState.h"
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
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <limits>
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
    connect(speech.get(), &sound::VoiceReading::finished, this, [this] { soundSpot->readingEnded(iSound); });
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

void GridForm::describeGridControls(const QString& gridHint) {
    forms::describe(m_grid, u"Λίστα ανεκδότων"_s, gridHint);
    soundSpot->followPlaying(&iSound);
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

void GridForm::LoadGrid(const std::optional<db::EngineError>& justShown) {
    app::AppState& s = app::appState();
    std::optional<std::pair<int, QString>> failure;
    std::optional<db::EngineError> leftOut;
    {
        // The whole listing reaches the views as one change each.
        ListBoxView::Batch listBatch(*mList);
        FlexGridView::Batch gridBatch(*m_grid);
        mList->Clear();
        std::fill(s.gIdList.begin() + 1, s.gIdList.end(), qint16(0));
        sOrder = u" ORDER BY category "_s;
        try {
            const qint16 n = genSQL::SqlCount(u" tblMain "_s, p_sWhere);
            if (n < 1) {
                m_grid->setRows(1);
                imgPrint->hide();
            } else if (n > kMaxListedJokes) {
                failure.emplace(db::errc::Overflow, gridErrors::TooManyRows(kMaxListedJokes));
            } else {
                m_grid->setRows(n + 1);
                m_grid->setCols(3);
                m_grid->setRow(0);
                m_grid->setCol(0);
                m_grid->setText(u"A/A"_s);
                m_grid->setCol(1);
                m_grid->setText(u"Τίτλος"_s);
                m_grid->setCol(2);
                m_grid->setText(u"Κατηγορία"_s);
                m_grid->setColWidth(0, 450);
                m_grid->setColWidth(1, 5000);
                m_grid->setColWidth(2, m_categoryColWidth);
                m_grid->setColAlignment(0, 3);
                m_grid->setColAlignment(1, 1);
                m_grid->setColAlignment(2, 1);
                s.gIdCount = 1;
                leftOut = genSQL::SqlFillGrid(*mList, *m_grid, u" tblMain "_s, p_sWhere, sOrder);
                // Every id must fit the 16-bit slots and rows that carry it; the first 199 go to gIdList.
                // Ids the collection vouches for as whole numbers in range need no look one by one.
                const int ids = mList->ListCount();
                const std::optional<db::FieldTable::IntegerRange> range = mList->ItemRange();
                const bool allFit = range && range->low >= std::numeric_limits<qint16>::min() &&
                                    range->high <= std::numeric_limits<qint16>::max();
                const int looked =
                    allFit ? std::min({ids, int(s.gIdListMax) - 1, app::AppState::kIdListSlots - 1}) : ids;
                for (int i = 1; i <= looked && !failure; ++i) {
                    qint16 id = 0;
                    const QVariant value = mList->ItemValue(i - 1);
                    if (value.isNull())
                        failure.emplace(db::errc::InvalidUseOfNull, gridErrors::NullId());
                    else if (!gridErrors::ToId(value, id))
                        failure.emplace(db::errc::Overflow, gridErrors::BadId(mList->List(i - 1)));
                    else if (i < s.gIdListMax && i < app::AppState::kIdListSlots)
                        s.gIdList[std::size_t(i)] = id;
                }
                imgPrint->show();
            }
        } catch (const db::EngineError& error) {
            failure.emplace(error.number(), error.description());
        }
        if (failure) {
            // A listing that cannot be shown whole is not shown at all.
            mList->Clear();
            std::fill(s.gIdList.begin() + 1, s.gIdList.end(), qint16(0));
            m_grid->setRows(1);
            imgPrint->hide();
        }
        imgSound->hide();
        m_grid->setRow(0);
    }
    // Reported once the views show the state again, since the error window runs its own loop.
    if (failure) {
        const QString shown = QString::number(failure->first) + u' ' + failure->second;
        const bool shownJustNow =
            justShown && justShown->number() == failure->first && justShown->description() == failure->second;
        if (!shownJustNow && (!quietRepeats || shown != m_lastShown))
            gridErrors::Show(failure->first, failure->second);
        m_lastShown = shown;
    } else if (leftOut) {
        // The jokes that cannot be read are named once in this window; the others stay listed.
        const QString shown = QString::number(leftOut->number()) + u' ' + leftOut->description();
        if (!m_leftOutShown.contains(shown))
            gridErrors::Show(*leftOut);
        m_leftOutShown.insert(shown);
        m_lastShown.clear();
    } else {
        m_lastShown.clear();
    }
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
        if (gridErrors::ToId(mList->List(r - 1), id)) {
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
            gridErrors::Show(db::errc::Overflow, gridErrors::BadId(mList->List(r - 1)));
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
    if (!gridErrors::ToId(mList->List(row - 1), id))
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

void GridForm::paintEvent(QPaintEvent*) {
    // The listing is repainted at every key: the picture is stretched to the window once per size
    // and scale, not at every paint.
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (m_backgroundPixels.size() != pixels || m_backgroundPixels.devicePixelRatio() != ratio) {
        m_backgroundPixels = QPixmap(pixels);
        m_backgroundPixels.setDevicePixelRatio(ratio);
        m_backgroundPixels.fill(Qt::transparent);
        QPainter painter(&m_backgroundPixels);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(rect()), gridPicture(m_background, ratio));
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_backgroundPixels);
}

} // namespace forms
