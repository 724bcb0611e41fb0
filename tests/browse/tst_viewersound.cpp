// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The viewer's recording: it plays as the joke opens, each step stops it and plays the new joke's,
// and the sound image stops and plays it.
#include "BrowseFixture.h"
#include "SoundDisc.h"
#include "app/AppState.h"
#include "forms/grid/ClickLabel.h"
#include "forms/grid/FlexGridView.h"
#include "forms/grid/SoundSpot.h"
#include "forms/search/frmSearch.h"
#include "forms/viewer/frmResults.h"
#include "support/Widgets.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// The cross is two line widgets over the sound image. It counts as shown only when both are
// visible.
bool crossShown(const frmResults& v) {
    return !child<forms::LineWidget>(v, "lineSound", 0)->isHidden() &&
           !child<forms::LineWidget>(v, "lineSound", 1)->isHidden();
}

// This is not the negation of crossShown: with one line shown and one hidden, both helpers return
// false. Each check therefore demands a consistent state.
bool crossHidden(const frmResults& v) {
    return child<forms::LineWidget>(v, "lineSound", 0)->isHidden() &&
           child<forms::LineWidget>(v, "lineSound", 1)->isHidden();
}

// These are the player log lines that open the named joke's wave and start it on player 2, the
// viewer's player in these tests.
QStringList plays(const SoundDisc& disc, const QString& name) {
    return {u"2:open "_s + disc.wav(name), u"2:play"_s};
}

} // namespace

class TestViewerSound : public QObject {
    Q_OBJECT
private slots:
    void loadPlaysAndStepsStopThenPlay();
    void soundSwitchedOffPlaysNothing();
    void jokeWithoutRecordingIsReadAloud();
    void soundTurnedOnWithoutDiscReadsAloud();
};

// Opening at joke 2 leaves room for one step forward and two steps back.
void TestViewerSound::loadPlaysAndStepsStopThenPlay() {
    BrowseFixture f(numberedJokes(3));
    SoundDisc disc(f.seams, {u"joke1"_s, u"joke2"_s, u"joke3"_s});
    withViewerAt(f, 2, [&](frmResults& v) {
        auto* cmdPrevious = child<QPushButton>(v, "cmdPrevious");
        auto* imgSound = child<forms::ClickLabel>(v, "imgSound");
        // The grid window stopped its own recording before the viewer started this one.
        QCOMPARE(f.players.playing(1), QString());
        // Player 2 plays the joke the viewer opened on. The sound image offers to stop, and no
        // cross is shown.
        QCOMPARE(f.players.playing(2), disc.wav(u"joke2"_s));
        QVERIFY(soundImageStops(v));
        QVERIFY(crossHidden(v));
        QVERIFY(imgSound->isVisible());

        // Clearing the log before each action lets every comparison see only the commands that
        // action caused.
        f.players.clear();
        QTest::mouseClick(child<QPushButton>(v, "cmdNext"), Qt::LeftButton);
        // A step always closes first: close, then open and play joke 3's wave.
        QCOMPARE(f.players.lines(), QStringList{u"2:close"_s} + plays(disc, u"joke3"_s));
        QVERIFY(soundImageStops(v));

        f.players.clear();
        QTest::mouseClick(imgSound, Qt::LeftButton);
        // Pressing the image while a recording plays only closes the player. The image then offers
        // to play, and the cross appears.
        QCOMPARE(f.players.lines(), QStringList{u"2:close"_s});
        QVERIFY(!soundImageStops(v));
        QVERIFY(crossShown(v));

        // A step from the stopped state plays the new joke and takes the cross away.
        f.players.clear();
        QTest::mouseClick(cmdPrevious, Qt::LeftButton);
        QCOMPARE(f.players.lines(), QStringList{u"2:close"_s} + plays(disc, u"joke2"_s));
        QVERIFY(soundImageStops(v));
        QVERIFY(crossHidden(v));

        f.players.clear();
        QTest::mouseClick(cmdPrevious, Qt::LeftButton);
        // The second step back reaches joke 1 and leaves player 2 playing its wave.
        QCOMPARE(f.players.lines(), QStringList{u"2:close"_s} + plays(disc, u"joke1"_s));
        QCOMPARE(f.players.playing(2), disc.wav(u"joke1"_s));
    });
    // No message was shown during any of these steps.
    QVERIFY(f.seams.messages.shown.empty());
}

void TestViewerSound::soundSwitchedOffPlaysNothing() {
    BrowseFixture f(numberedJokes(3));
    SoundDisc disc(f.seams, {u"joke1"_s, u"joke2"_s, u"joke3"_s});
    app::appState().gSoundOn = False16;
    withViewerAt(f, 1, [&](frmResults& v) {
        QVERIFY(!child<forms::ClickLabel>(v, "imgSound")->isVisible());
        QTest::mouseClick(child<QPushButton>(v, "cmdNext"), Qt::LeftButton);
        // This is called directly because the hidden image cannot take a mouse click. Even so,
        // nothing starts.
        v.imgSound_Click();
        QVERIFY(!soundImageStops(v));
        QVERIFY(crossHidden(v));
    });
    // Across loading, stepping and the direct click, no player opened a file. The failure message
    // names the path.
    for (const RecordingWavePlayers::Command& c : f.players.commands())
        QVERIFY2(c.name != u"open"_s, qPrintable(c.path));
    QVERIFY(f.seams.messages.shown.empty());
}

void TestViewerSound::jokeWithoutRecordingIsReadAloud() {
    // Joke 1 has an empty recording name; joke 2 has a recording on the disc.
    BrowseFixture f({{1, u"Ο Τοτός"_s, u"Α"_s, u"Η δασκάλα ρωτάει."_s, QString()},
                     {2, u"Με ηχογράφηση"_s, u"Β"_s, u"κείμενο"_s, u"j2"_s}});
    SoundDisc disc(f.seams, {u"j2"_s});
    FakeVoice& voice = f.seams.voice;
    voice.usable = true;
    withViewerAt(f, 1, [&](frmResults& v) {
        auto* rText = child<QPlainTextEdit>(v, "rText");
        auto* imgSound = child<forms::ClickLabel>(v, "imgSound");
        // The search window made reading 1, the viewer reading 2.
        QCOMPARE(voice.reading(1), QString());
        // What is read is the title, a blank line and the text.
        QCOMPARE(voice.reading(2), u"Ο Τοτός\n\nΗ δασκάλα ρωτάει."_s);
        QVERIFY(imgSound->isVisible());
        QVERIFY(soundImageStops(v));
        QCOMPARE(imgSound->spokenName(), u"Διακοπή ακρόασης"_s);

        // Positions of what is read: the title, a blank line, the text.
        emit voice.readings[1]->wordSpoken(2, 5);
        QCOMPARE(v.spokenWord(), u"Τοτός"_s);
        // In "Ο Τοτός\n\nΗ δασκάλα ρωτάει." the two line breaks sit at 7 and 8, so δασκάλα starts
        // at 11 and is 7 long. readings[1] is the viewer's reading, the same one that reading(2)
        // reports.
        emit voice.readings[1]->wordSpoken(11, 7);
        QCOMPARE(v.spokenWord(), u"δασκάλα"_s);
        // Only the word inside the text becomes an extra selection of rText; the earlier title
        // word leaves none there.
        QCOMPARE(rText->extraSelections().size(), 1);
        // A reading that ends by itself clears the word and its mark and returns the image to play
        // without the cross. The cross appears only after the reader stops. The image's name then
        // says the voice is synthetic.
        emit voice.readings[1]->finished();
        QCOMPARE(v.spokenWord(), QString());
        QVERIFY(rText->extraSelections().isEmpty());
        QVERIFY(!soundImageStops(v));
        QVERIFY(crossHidden(v));
        QCOMPARE(imgSound->spokenName(), u"Ακρόαση ανεκδότου (συνθετική φωνή)"_s);

        // Pressing starts reading again. Pressing during the reading stops it, clears the word and
        // shows the cross.
        QTest::mouseClick(imgSound, Qt::LeftButton);
        QVERIFY(!voice.reading(2).isEmpty());
        emit voice.readings[1]->wordSpoken(2, 5);
        QTest::mouseClick(imgSound, Qt::LeftButton);
        QCOMPARE(voice.reading(2), QString());
        QCOMPARE(v.spokenWord(), QString());
        QVERIFY(crossShown(v));

        // ">" stops the reading and plays the next joke's recording; "<" reads again.
        QTest::mouseClick(imgSound, Qt::LeftButton);
        emit voice.readings[1]->wordSpoken(2, 5);
        f.players.clear();
        // The step ends the reading before joke 2's recording starts on player 2, and the image
        // offers to stop.
        QTest::mouseClick(child<QPushButton>(v, "cmdNext"), Qt::LeftButton);
        QCOMPARE(voice.reading(2), QString());
        QCOMPARE(v.spokenWord(), QString());
        QCOMPARE(f.players.playing(2), disc.wav(u"j2"_s));
        QCOMPARE(imgSound->spokenName(), u"Διακοπή ακρόασης"_s);
        QTest::mouseClick(imgSound, Qt::LeftButton);
        // For a recording, the name and tool tip carry no synthetic-voice note.
        QCOMPARE(imgSound->spokenName(), u"Ακρόαση ανεκδότου"_s);
        QCOMPARE(imgSound->toolTip(), u"Ακρόαση ανεκδότου"_s);
        // Stepping back to joke 1 reads it aloud again, even though the recording had been
        // stopped.
        QTest::mouseClick(child<QPushButton>(v, "cmdPrevious"), Qt::LeftButton);
        QVERIFY(!voice.reading(2).isEmpty());

        // Back stops it.
        QTest::mouseClick(child<QPushButton>(v, "cmdOK"), Qt::LeftButton);
        QCOMPARE(voice.reading(2), QString());
    });
}

void TestViewerSound::soundTurnedOnWithoutDiscReadsAloud() {
    BrowseFixture f(numberedJokes(2));
    // No sound drive and sound off, as at start-up without the disc.
    app::appState().gSoundDrive.clear();
    app::appState().gSoundOn = False16;
    FakeVoice& voice = f.seams.voice;
    voice.usable = true;
    // As at start-up without the disc: the notice, no image, nothing read.
    withViewerAt(f, 1, [&](frmResults& v) {
        QVERIFY(!child<forms::ClickLabel>(v, "imgSound")->isVisible());
        QVERIFY(voice.log.filter(u"read"_s).isEmpty());
    });
    // The first opening showed at least one message.
    QVERIFY(!f.seams.messages.shown.empty());
    // "Ήχος" turned on: the jokes, whose recordings cannot be found, are read aloud.
    app::appState().gSoundOn = True16;
    withViewerAt(f, 2, [&](frmResults& v) {
        QVERIFY(child<forms::ClickLabel>(v, "imgSound")->isVisible());
        // readings.size(), taken as a 1-based number, is the newest reading, the one the second
        // viewer made.
        QCOMPARE(voice.reading(int(voice.readings.size())), u"Τίτλος 2\n\nκείμενο 2"_s);
    });
    // No wave was opened: both jokes were read aloud instead.
    QVERIFY(f.players.lines().filter(u"open"_s).isEmpty());
}

QTEST_MAIN(TestViewerSound)
#include "tst_viewersound.moc"
