// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/viewer/frmResults.h"

#include "app/AppState.h"
#include "app/ViewerStep.h"
#include "app/genRoutines.h"
#include "app/genSounds.h"
#include "db/Engine.h"
#include "db/WordMatches.h"
#include "forms/email/JokeMail.h"
#include "forms/grid/ClickLabel.h"
#include "forms/grid/GridErrors.h"
#include "forms/grid/SoundSpot.h"
#include "forms/grid/Twips.h"
#include "forms/print/frmEktiposiX.h"
#include "forms/shared/Accessible.h"
#include "forms/shared/PanelFrame.h"
#include "forms/shared/openModal.h"
#include "forms/viewer/WordMarks.h"

#include <QFontInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTextBlock>
#include <QTextLayout>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

frmResults::frmResults(QWidget* parent) : frmResults(QString(), parent) {}

frmResults::frmResults(const QString& searchWord, QWidget* parent)
    : forms::Form(parent), m_searchWord(searchWord) {
    setObjectName(u"frmResults"_s);
    setWindowTitle(u"Αποτελέσματα αναζήτησης - Ανέκδοτο"_s);

    Label2 = new QLabel(u"Κατηγορία"_s, this);
    Label2->setObjectName(u"Label2"_s);
    tLexi = new QLineEdit(this);
    tLexi->setObjectName(u"tLexi"_s);
    tLexi->setReadOnly(true);
    Label2->setBuddy(tLexi);
    Label1 = new QLabel(u"Τίτλος"_s, this);
    Label1->setObjectName(u"Label1"_s);
    tTitlos = new QLineEdit(this);
    tTitlos->setObjectName(u"tTitlos"_s);
    tTitlos->setReadOnly(true);
    Label1->setBuddy(tTitlos);

    fDetails = new QGroupBox(u"Ανέκδοτο"_s, this);
    fDetails->setObjectName(u"fDetails"_s);
    rText = new QPlainTextEdit(fDetails);
    rText->setObjectName(u"rText"_s);
    rText->setReadOnly(true);
    // Read like a document: a caret that the arrow keys move, Tab going on to the next control.
    rText->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    rText->setTabChangesFocus(true);
    auto* details = new QVBoxLayout(fDetails);
    details->addWidget(rText);

    Frame1 = new forms::PanelFrame(this);
    Frame1->setObjectName(u"Frame1"_s);
    soundSpot = new forms::SoundSpot(Frame1);
    imgSound = soundSpot->image();
    lineSound = {soundSpot->line(0), soundSpot->line(1)};
    imgPrint = new forms::ClickLabel(u":/velmora/images/print.svg"_s, QSize(40, 40), u"Εκτύπωση"_s, Frame1);
    imgPrint->setObjectName(u"imgPrint"_s);
    imgEmail = new forms::ClickLabel(u":/velmora/images/email.svg"_s, QSize(40, 40), u"Αποστολή με e-mail"_s,
                                     Frame1);
    imgEmail->setObjectName(u"imgEmail"_s);
    cmdPrevious = new QPushButton(u"<"_s, Frame1);
    cmdPrevious->setObjectName(u"cmdPrevious"_s);
    cmdNext = new QPushButton(u">"_s, Frame1);
    cmdNext->setObjectName(u"cmdNext"_s);
    for (QPushButton* step : {cmdPrevious, cmdNext}) {
        step->setFixedSize(40, 40);
        step->setAutoDefault(false);
    }
    auto* tools = new QHBoxLayout(Frame1);
    tools->addWidget(soundSpot);
    tools->addWidget(imgPrint);
    tools->addWidget(imgEmail);
    tools->addSpacing(12);
    tools->addWidget(cmdPrevious);
    tools->addWidget(cmdNext);
    // Hidden buttons and images keep their place, so the others do not move as the reader steps.
    for (QWidget* w : std::initializer_list<QWidget*>{imgPrint, imgEmail, cmdPrevious, cmdNext}) {
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
    }

    cmdOK = new QPushButton(u"Επιστροφή"_s, this);
    cmdOK->setObjectName(u"cmdOK"_s);
    cmdOK->setDefault(true);

    lblNotice = new QLabel(this);
    lblNotice->setObjectName(u"lblNotice"_s);
    lblNotice->setWordWrap(true);
    lblNotice->setTextFormat(Qt::PlainText);
    lblNotice->setFrameShape(QFrame::StyledPanel);
    lblNotice->setMargin(4);
    lblNotice->hide();

    auto* fields = new QGridLayout;
    fields->addWidget(Label2, 0, 0);
    fields->addWidget(tLexi, 0, 1);
    fields->addWidget(Label1, 1, 0);
    fields->addWidget(tTitlos, 1, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Frame1);
    bottom->addStretch(1);
    bottom->addWidget(cmdOK, 0, Qt::AlignBottom);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(fDetails, 1);
    layout->addWidget(lblNotice);
    layout->addLayout(bottom);
    resize(twipsToPixels(9600), twipsToPixels(7200));

    setUpTextZoom();

    // Shortcuts, so that they work wherever the focus is (a focused button would take the arrows).
    auto* altLeft = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Left), this);
    connect(altLeft, &QShortcut::activated, this, [this] { pressIfShown(cmdPrevious); });
    auto* altRight = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Right), this);
    connect(altRight, &QShortcut::activated, this, [this] { pressIfShown(cmdNext); });

    connect(cmdPrevious, &QPushButton::clicked, this, &frmResults::cmdPrevious_Click);
    connect(cmdNext, &QPushButton::clicked, this, &frmResults::cmdNext_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmResults::cmdOK_Click);
    connect(imgSound, &forms::ClickLabel::clicked, this, &frmResults::imgSound_Click);
    connect(imgPrint, &forms::ClickLabel::clicked, this, &frmResults::imgPrint_Click);
    connect(imgEmail, &forms::ClickLabel::clicked, this, &frmResults::imgEmail_Click);
    connect(speech.get(), &sound::VoiceReading::wordSpoken, this, &frmResults::markSpokenWord);
    iSound.follow(*speech);
    connect(speech.get(), &sound::VoiceReading::finished, this, &frmResults::clearSpokenWord);
    // A reading is no recording left to play on: it ends with the window.
    connect(this, &forms::Form::unloaded, this, [this] {
        speech->stop();
        clearSpokenWord();
    });
    setCancelButton(cmdOK);
    describeControls();
}

void frmResults::setUpTextZoom() {
    // The joke text's size: Ctrl with +, - or 0, or with the wheel over the text.
    m_normalPointSize = QFontInfo(rText->font()).pointSizeF();
    for (const QKeySequence& keys :
         {QKeySequence(QKeySequence::ZoomIn), QKeySequence(Qt::CTRL | Qt::Key_Equal)})
        connect(new QShortcut(keys, this), &QShortcut::activated, this, [this] { zoomText(+1); });
    connect(new QShortcut(QKeySequence(QKeySequence::ZoomOut), this), &QShortcut::activated, this,
            [this] { zoomText(-1); });
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_0), this), &QShortcut::activated, this,
            &frmResults::resetTextZoom);
    rText->viewport()->installEventFilter(this);
    rText->installEventFilter(this);
    applyTextZoom();
}

void frmResults::describeControls() {
    forms::describe(tLexi, forms::spokenCaption(Label2->text()));
    forms::describe(tTitlos, forms::spokenCaption(Label1->text()));
    forms::describe(rText, fDetails->title());
    soundSpot->followPlaying(iSound);
    forms::describe(imgPrint, imgPrint->toolTip(), u"Εκτύπωση του ανεκδότου"_s);
    forms::describe(imgEmail, u"Αποστολή με email"_s, u"Αποστολή του ανεκδότου με email"_s);
    // The captions "<" and ">" say nothing when spoken.
    forms::describe(cmdPrevious, u"Προηγούμενο ανέκδοτο"_s, u"Alt+Αριστερό βέλος ή Page Up"_s);
    forms::describe(cmdNext, u"Επόμενο ανέκδοτο"_s, u"Alt+Δεξί βέλος ή Page Down"_s);
    forms::describe(cmdOK, cmdOK->text());
}

void frmResults::pressIfShown(QPushButton* step) {
    // A hidden button is no command: the keys do what a click could do, no more.
    if (step->isVisible())
        step->click();
}

void frmResults::keyPressEvent(QKeyEvent* event) {
    // Page Up and Page Down get here only when the focused control does not use them itself: the
    // joke text scrolls with them.
    if ((event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
        (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown)) {
        event->accept();
        pressIfShown(event->key() == Qt::Key_PageUp ? cmdPrevious : cmdNext);
        return;
    }
    forms::Form::keyPressEvent(event);
}

void frmResults::Form_Load() {
    const app::AppState& s = app::appState();
    genSounds::NoticeIfNoDisc();
    // The player has no control of its own to hide.
    iSound = False16;
    imgSound->setVisible(s.gSoundOn == True16);
    ShowRecord();
    UpdateNavButtons();
    if (genSounds::PlaysByItself())
        imgSound_Click();
    lineSound[0]->hide();
    lineSound[1]->hide();
    app::appState().gReportSQL = app::viewerReportSql(s.gCurrentId);
    // The viewer opens as a document: the focus in the joke's text, the caret at its start or at the
    // first place of the search word (ShowRecord put it there).
    announceJoke();
    rText->setFocus(Qt::OtherFocusReason);
}

void frmResults::ShowRecord() {
    const app::AppState& s = app::appState();
    tLexi->setText(s.gRecCategory);
    tTitlos->setText(s.gRecTitle);
    rText->setPlainText(s.gRecText);
    m_spokenInTitle.reset();
    m_spokenInText.reset();
    markSearchWord();
    // A joke without a recording has the voice, when it can be heard, and then shows the image too.
    const bool readAloud = genSounds::ReadsAloud(s.gRecSoundFile);
    soundSpot->setReadsAloud(readAloud);
    const bool noRecording = genRoutines::TrimBlanks(s.gRecSoundFile).isEmpty();
    if (readAloud || (!noRecording && s.gSoundOn == True16))
        imgSound->show();
    else if (noRecording)
        imgSound->hide();
}

void frmResults::markSearchWord() {
    // The same matching as the search's; from the browser there is no word and nothing is marked.
    m_titleMarks = db::wordMatches(tTitlos->text(), m_searchWord);
    m_textMarks = db::wordMatches(rText->toPlainText(), m_searchWord);
    applyMarks();
    QTextCursor caret(rText->document());
    if (!m_textMarks.empty())
        caret.setPosition(int(m_textMarks.front().start));
    // The caret goes to the first place found, so the reader and a screen reader start there.
    rText->setTextCursor(caret);
    showFirstMark();
}

void frmResults::showFirstMark() {
    rText->ensureCursorVisible();
}

void frmResults::applyMarks() {
    wordMarks::mark(*tTitlos, m_titleMarks, m_spokenInTitle);
    wordMarks::mark(*rText, m_textMarks, m_spokenInText);
}

void frmResults::markSpokenWord(qsizetype start, qsizetype length) {
    const qsizetype titleLength = tTitlos->text().size();
    const qsizetype textStart = genSounds::JokeSpeechTextStart(tTitlos->text());
    m_spokenInTitle.reset();
    m_spokenInText.reset();
    if (start + length <= titleLength)
        m_spokenInTitle = db::TextRange{start, length};
    else if (start >= textStart && start - textStart + length <= rText->document()->characterCount())
        m_spokenInText = db::TextRange{start - textStart, length};
    applyMarks();
    showSpokenWord();
}

void frmResults::showSpokenWord() {
    // The text scrolls to keep the word in sight; the reader's caret stays where it is.
    if (!m_spokenInText)
        return;
    QTextCursor word(rText->document());
    word.setPosition(int(m_spokenInText->start));
    const QRect where = rText->cursorRect(word);
    const QRect seen = rText->viewport()->rect();
    if (where.top() >= seen.top() && where.bottom() <= seen.bottom())
        return;
    // The text's scroll bar counts lines; the word's line goes a third of the way down.
    const QTextBlock block = word.block();
    const QTextLine line = block.layout()->lineForTextPosition(word.positionInBlock());
    const int lineNumber = block.firstLineNumber() + (line.isValid() ? line.lineNumber() : 0);
    const int linesSeen = std::max(1, seen.height() / std::max(1, where.height()));
    rText->verticalScrollBar()->setValue(std::max(0, lineNumber - linesSeen / 3));
}

QString frmResults::spokenWord() const {
    if (m_spokenInTitle)
        return tTitlos->text().mid(m_spokenInTitle->start, m_spokenInTitle->length);
    if (m_spokenInText)
        return rText->toPlainText().mid(m_spokenInText->start, m_spokenInText->length);
    return {};
}

void frmResults::stopSound() {
    genSounds::StopWave(*MMSound);
    speech->stop();
    clearSpokenWord();
}

void frmResults::clearSpokenWord() {
    if (m_spokenInTitle || m_spokenInText) {
        m_spokenInTitle.reset();
        m_spokenInText.reset();
        applyMarks();
    }
}

namespace {
constexpr int kSmallestZoom = -4;
constexpr int kLargestZoom = 24;
} // namespace

void frmResults::zoomText(int steps) {
    int& zoom = app::appState().viewerTextZoom;
    zoom = std::clamp(zoom + steps, kSmallestZoom, kLargestZoom);
    applyTextZoom();
}

void frmResults::resetTextZoom() {
    app::appState().viewerTextZoom = 0;
    applyTextZoom();
}

void frmResults::applyTextZoom() {
    // One point per step.
    const int zoom = std::clamp(app::appState().viewerTextZoom, kSmallestZoom, kLargestZoom);
    QFont font = rText->font();
    font.setPointSizeF(std::max(1.0, m_normalPointSize + zoom));
    rText->setFont(font);
}

void frmResults::announceJoke() {
    // A screen reader speaks of a text that gets the focus its name and first line only, and nothing
    // when the text changes: the joke just come is in the name until the reader leaves the text,
    // "Ανέκδοτο: " with the title and the text.
    forms::describe(rText, fDetails->title() + u": "_s +
                               genSounds::JokeSpeech(tTitlos->text(), rText->toPlainText()));
}

bool frmResults::eventFilter(QObject* watched, QEvent* event) {
    if (watched == rText && event->type() == QEvent::FocusOut &&
        rText->accessibleName() != fDetails->title()) {
        // Back at the text later, the reader hears its plain name; the screen reader has moved on and
        // says nothing of this change.
        forms::describe(rText, fDetails->title());
    }
    if (watched == rText->viewport() && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            // A notch is 120; a fine-grained wheel or touchpad adds up to whole steps.
            m_wheelDelta += wheel->angleDelta().y();
            const int steps = m_wheelDelta / 120;
            m_wheelDelta -= steps * 120;
            if (steps != 0)
                zoomText(steps);
            return true;
        }
    }
    return forms::Form::eventFilter(watched, event);
}

void frmResults::showEvent(QShowEvent* event) {
    forms::Form::showEvent(event);
    // Before the window was laid out, the text did not know its height yet.
    showFirstMark();
}

void frmResults::UpdateNavButtons() {
    const app::AppState& s = app::appState();
    cmdNext->hide();
    cmdPrevious->hide();
    const int row = s.gCurrentRow;
    // gIdList holds the first rows of the listing only; from a row past it there is nowhere to step.
    if (row > s.gIdListMax)
        return;
    if (row > 1)
        cmdPrevious->show();
    // The next row's slot holds its id, whatever the id is (0 and negative ids are ids too).
    const int next = row + 1;
    if (next < s.gIdListMax && next < app::AppState::kIdListSlots && next < s.gIdCount)
        cmdNext->show();
}

void frmResults::Step(int delta) {
    const app::JokeStep step = app::stepJoke(delta);
    if (step.error)
        gridErrors::Show(*step.error);
    // The reader has been told of a joke that did not load; everything stays with the joke on screen.
    if (step.result != app::StepResult::Loaded)
        return;
    showNotice({}); // it was about the joke on screen
    ShowRecord();
    UpdateNavButtons();
    stopSound();
    iSound = False16;
    if (genSounds::PlaysByItself())
        imgSound_Click();
    // The reader goes on reading the new joke where the old one was read; a step button that hid
    // itself (the last or the first joke) never hands the focus on to "Επιστροφή".
    // The name first: from a step button the screen reader speaks the text with it as the focus comes.
    announceJoke();
    if (focusWidget() == rText) {
        // A screen reader says nothing of the focused text's new name: the new joke is announced.
        forms::announce(rText, rText->accessibleName());
    }
    rText->setFocus(Qt::OtherFocusReason);
}

void frmResults::cmdNext_Click() {
    Step(+1);
}

void frmResults::cmdPrevious_Click() {
    Step(-1);
}

void frmResults::cmdOK_Click() {
    Unload();
}

void frmResults::imgSound_Click() {
    // The player has no control of its own to hide.
    const app::AppState& s = app::appState();
    if (s.gSoundOn != True16)
        return;
    soundSpot->togglePlayback(*MMSound, *speech, iSound, s.gRecSoundFile, [this] {
        return genSounds::JokeSpeech(tTitlos->text(), rText->toPlainText());
    });
    if (iSound != True16)
        clearSpokenWord();
}

void frmResults::imgPrint_Click() {
    // gReportSQL names the joke on screen; its recording plays on.
    forms::openModal<frmEktiposiX>();
}

void frmResults::imgEmail_Click() {
    QString notice;
    forms::SendJoke(rText->toPlainText(), &notice);
    showNotice(notice);
}

void frmResults::showNotice(const QString& text) {
    lblNotice->setText(text);
    lblNotice->setVisible(!text.isEmpty());
    forms::describe(lblNotice, text);
    if (!text.isEmpty())
        forms::announce(lblNotice, text);
}
