// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "db/WordMatches.h"
#include "forms/shared/Form.h"
#include "sound/PlayState.h"
#include "sound/Voice.h"
#include "sound/WavePlayer.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace forms {
class ClickLabel;
class LineWidget;
class SoundSpot;
} // namespace forms
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The joke viewer: one joke in full, steps to the previous and next joke of the listing.
class frmResults : public forms::Form {
    Q_OBJECT
public:
    explicit frmResults(QWidget* parent = nullptr);
    // Opened from the word search: every joke shown marks where searchWord occurs.
    explicit frmResults(const QString& searchWord, QWidget* parent = nullptr);

    // Public, as the original declared it: the window's own flag of a recording or reading it
    // started, set and signalled by the sound code.
    sound::PlayState iSound;
    // Reads a joke without a recording aloud, where MMSound would play one. Not a widget: its word
    // and end events are followed from outside as well (the tests of the real voice).
    std::unique_ptr<sound::VoiceReading> speech = sound::voice().newReading();

    // The word the voice is speaking, as marked in the title or the text; "" when none is.
    QString spokenWord() const;

    void cmdPrevious_Click();
    void cmdNext_Click();
    void cmdOK_Click();
    void imgSound_Click();
    void imgPrint_Click();
    void imgEmail_Click();

protected:
    void Form_Load() override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* Label2;
    QLineEdit* tLexi;
    QLabel* Label1;
    QLineEdit* tTitlos;
    QGroupBox* fDetails;
    QPlainTextEdit* rText;
    QFrame* Frame1;
    forms::SoundSpot* soundSpot; // holds imgSound and lineSound
    forms::ClickLabel* imgSound;
    std::array<forms::LineWidget*, 2> lineSound;
    forms::ClickLabel* imgPrint;
    forms::ClickLabel* imgEmail;
    QPushButton* cmdPrevious;
    QPushButton* cmdNext;
    QPushButton* cmdOK;
    // What the reader is told without being held: the hand-off to the desktop's mail program.
    QLabel* lblNotice;
    std::unique_ptr<sound::WavePlayer> MMSound = sound::newWavePlayer();

    // The joke text's size: Ctrl with +, - or 0, or with the wheel over the text.
    void setUpTextZoom();
    void describeControls();
    void showNotice(const QString& text);
    void pressIfShown(QPushButton* step);
    void markSearchWord();
    void showFirstMark();
    // Stops the recording and the reading, and the spoken word's mark goes.
    void stopSound();
    // Marks the word at [start, start + length) of what the voice reads (title, pause, text).
    void markSpokenWord(qsizetype start, qsizetype length);
    void clearSpokenWord();
    void applyMarks();
    void showSpokenWord();
    // Larger (steps > 0) or smaller joke text; 0 steps from the normal size when reset.
    void zoomText(int steps);
    void resetTextZoom();
    void applyTextZoom();
    void ShowRecord();
    void UpdateNavButtons();
    // Has a screen reader speak the joke now on screen, its title and its text, as the text's name.
    void announceJoke();
    void Step(int delta);

    QString m_searchWord;
    std::vector<db::TextRange> m_titleMarks; // the search word's places
    std::vector<db::TextRange> m_textMarks;
    std::optional<db::TextRange> m_spokenInTitle;
    std::optional<db::TextRange> m_spokenInText;
    qreal m_normalPointSize = 0;
    int m_wheelDelta = 0; // eighths of a degree not yet turned into a step
};
