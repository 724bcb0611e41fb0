// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The sound image of the category browser and the word search: the states of a window's recording,
// the cross over the image, and when nothing plays.
#include "BrowseFixture.h"
#include "SoundDisc.h"
#include "app/AppState.h"
#include "forms/browser/frmLexis.h"
#include "forms/grid/ClickLabel.h"
#include "forms/grid/FlexGridView.h"
#include "forms/grid/ListBoxView.h"
#include "forms/grid/SoundSpot.h"
#include "forms/search/frmSearch.h"
#include "forms/viewer/frmResults.h"
#include "support/Widgets.h"

#include <QLineEdit>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// Adds one row per grid window, browser then search, under the "which" column. Each caller must
// declare that GridWindow column before calling this.
void addWindowRows() {
    QTest::newRow("browser") << GridWindow::Browser;
    QTest::newRow("search") << GridWindow::Search;
}

// True only when both strokes of the cross, lineSound 0 and 1, are visible. A cross with one
// stroke showing fails both this check and crossHidden, so a half-drawn cross is never taken for
// either state.
bool crossShown(const forms::GridForm& w) {
    return !child<forms::LineWidget>(w, "lineSound", 0)->isHidden() &&
           !child<forms::LineWidget>(w, "lineSound", 1)->isHidden();
}

bool crossHidden(const forms::GridForm& w) {
    return child<forms::LineWidget>(w, "lineSound", 0)->isHidden() &&
           child<forms::LineWidget>(w, "lineSound", 1)->isHidden();
}

// QVERIFY fails the test if the image is hidden, so no test can pass by clicking an image the
// reader could not reach. On failure it returns only from this helper, and the caller goes on.
void clickImage(forms::GridForm& w) {
    auto* imgSound = child<forms::ClickLabel>(w, "imgSound");
    QVERIFY(imgSound->isVisible());
    QTest::mouseClick(imgSound, Qt::LeftButton);
}

// A change of the listing: another category ticked in the browser, another letter of the word typed
// in the search.
void rebuild(forms::GridForm& w, const QString& category, QChar letter) {
    // Both branches change the listing without clicking a row. The browser ticks the named
    // category and ignores the letter; the search types the letter and ignores the category.
    if (auto* browser = qobject_cast<frmLexis*>(&w)) {
        // indexOf gives -1 for a category missing from mCat, and QVERIFY2 then names it in the
        // failure.
        const int index = int(child<forms::ListBoxView>(*browser, "mCat")->items().indexOf(category));
        QVERIFY2(index >= 0, qPrintable(category));
        const QModelIndex entry = child<forms::ListBoxView>(*browser, "mCat")->model()->index(index, 0);
        // The click goes to the viewport at the centre of the entry's rectangle, because that is
        // where an item view takes its mouse input.
        QTest::mouseClick(child<forms::ListBoxView>(*browser, "mCat")->viewport(), Qt::LeftButton, {},
                          child<forms::ListBoxView>(*browser, "mCat")->visualRect(entry).center());
    } else {
        // Any GridForm that is not a frmLexis is taken to be a frmSearch.
        auto& search = static_cast<frmSearch&>(w);
        // With Key_unknown, the line edit gets the character only from the event's text, exactly
        // as if the letter had been typed.
        QTest::sendKeyEvent(QTest::KeyAction::Click, child<QLineEdit>(search, "tWord"), Qt::Key_unknown,
                            QString(letter), Qt::NoModifier);
    }
}

// The recordings put on the disc. The tests expect row n of numberedJokes to play "joke n", so row
// 1 opens joke1's wav.
const QStringList kRecordings{u"joke1"_s, u"joke2"_s, u"joke3"_s};

} // namespace

class TestGridSound : public QObject {
    Q_OBJECT
private slots:
    void playStopPlay_data();
    void playStopPlay();
    void anotherRowStopsAndStarts_data();
    void anotherRowStopsAndStarts();
    void rebuildLetsTheRecordingPlayOn_data();
    void rebuildLetsTheRecordingPlayOn();
    void jokeWithoutRecordingChangesNothing_data();
    void jokeWithoutRecordingChangesNothing();
    void soundSwitchedOffPlaysNothing_data();
    void soundSwitchedOffPlaysNothing();
    void noDiscNoticeAtEachLoad_data();
    void noDiscNoticeAtEachLoad();
    void recordingNameStaysInTheWavFolder_data();
    void recordingNameStaysInTheWavFolder();
    void openingAJokeStopsTheRecording_data();
    void openingAJokeStopsTheRecording();
    void jokeWithoutRecordingIsReadAloud_data();
    void jokeWithoutRecordingIsReadAloud();
};

// Runs once for the browser and once for the search.
void TestGridSound::playStopPlay_data() {
    QTest::addColumn<GridWindow>("which");
    addWindowRows();
}

// Idle, playing, stopped by the reader, playing again. The program is not told when a recording
// ends, so one that has ended by itself is still "playing" to the window: its first click on the
// image only stops (cross shown) and the second plays.
void TestGridSound::playStopPlay() {
    QFETCH(GridWindow, which);
    BrowseFixture f(numberedJokes(3));
    SoundDisc disc(f.seams, kRecordings);
    auto w = openGridWindow(which);
    auto* imgSound = child<forms::ClickLabel>(*w, "imgSound");
    QVERIFY(!soundImageStops(*w));
    QVERIFY(crossHidden(*w));
    QVERIFY(!imgSound->isVisible());

    // Even from idle, a row click closes player 1 before it opens and plays the row's recording.
    clickRow(*child<forms::FlexGridView>(*w, "m_grid"), 1);
    QCOMPARE(f.players.lines(),
             (QStringList{u"1:close"_s, u"1:open "_s + disc.wav(u"joke1"_s), u"1:play"_s}));
    QCOMPARE(f.players.playing(1), disc.wav(u"joke1"_s));
    QVERIFY(soundImageStops(*w));
    QVERIFY(crossHidden(*w));
    QVERIFY(imgSound->isVisible());

    // Cleared so that the next comparison sees only the commands of the following click.
    f.players.clear();
    clickImage(*w);
    QCOMPARE(f.players.lines(), QStringList{u"1:close"_s});
    QCOMPARE(f.players.playing(1), QString());
    QVERIFY(!soundImageStops(*w));
    QVERIFY(crossShown(*w));

    f.players.clear();
    clickImage(*w);
    // The second click reopens the same file as the row, joke1, rather than carrying on from where
    // it stopped.
    QCOMPARE(f.players.lines(), (QStringList{u"1:open "_s + disc.wav(u"joke1"_s), u"1:play"_s}));
    QVERIFY(soundImageStops(*w));
    QVERIFY(crossHidden(*w));
    QVERIFY(f.seams.messages.shown.empty());
}

// Only the browser is tried after the reader has stopped the sound. The question is whether a
// stopped window still closes before it opens.
void TestGridSound::anotherRowStopsAndStarts_data() {
    QTest::addColumn<GridWindow>("which");
    QTest::addColumn<bool>("stoppedFirst");
    QTest::newRow("browser, while playing") << GridWindow::Browser << false;
    QTest::newRow("search, while playing") << GridWindow::Search << false;
    QTest::newRow("browser, after the reader stopped") << GridWindow::Browser << true;
}

void TestGridSound::anotherRowStopsAndStarts() {
    QFETCH(GridWindow, which);
    QFETCH(bool, stoppedFirst);
    BrowseFixture f(numberedJokes(3));
    SoundDisc disc(f.seams, kRecordings);
    auto w = openGridWindow(which);
    auto* grid = child<forms::FlexGridView>(*w, "m_grid");
    clickRow(*grid, 1);
    if (stoppedFirst) {
        clickImage(*w);
        QVERIFY(crossShown(*w));
    }
    f.players.clear();
    // Whether joke1 was playing or already stopped, row 3 gives the same close, open, play
    // sequence.
    clickRow(*grid, 3);
    QCOMPARE(f.players.lines(),
             (QStringList{u"1:close"_s, u"1:open "_s + disc.wav(u"joke3"_s), u"1:play"_s}));
    QCOMPARE(f.players.playing(1), disc.wav(u"joke3"_s));
    QVERIFY(soundImageStops(*w));
    QVERIFY(crossHidden(*w));
}

void TestGridSound::rebuildLetsTheRecordingPlayOn_data() {
    QTest::addColumn<GridWindow>("which");
    addWindowRows();
}

void TestGridSound::rebuildLetsTheRecordingPlayOn() {
    QFETCH(GridWindow, which);
    BrowseFixture f(numberedJokes(3));
    SoundDisc disc(f.seams, kRecordings);
    auto w = openGridWindow(which);
    auto* imgSound = child<forms::ClickLabel>(*w, "imgSound");
    auto* grid = child<forms::FlexGridView>(*w, "m_grid");

    clickRow(*grid, 2);
    QCOMPARE(f.players.playing(1), disc.wav(u"joke2"_s));
    f.players.clear();
    // Changes the listing in either window: a second category ticked, or the letter typed into the
    // word. Neither sends a player command, so joke2 plays on.
    rebuild(*w, u"Κατηγορία 00002"_s, u'κ');
    QVERIFY(f.players.commands().empty());
    QCOMPARE(f.players.playing(1), disc.wav(u"joke2"_s));
    QVERIFY(soundImageStops(*w));
    // The image is hidden while the flag still says it stops. The rebuild hides the image and
    // leaves the playing state as it was.
    QVERIFY(!imgSound->isVisible());
    QVERIFY(crossHidden(*w));

    // Stopped by the reader: the rebuild hides the image and leaves the cross standing.
    clickRow(*grid, 1);
    clickImage(*w);
    QVERIFY(crossShown(*w));
    f.players.clear();
    rebuild(*w, u"Κατηγορία 00003"_s, u'ε');
    QVERIFY(f.players.commands().empty());
    QVERIFY(!imgSound->isVisible());
    QVERIFY(crossShown(*w));
    QVERIFY(!soundImageStops(*w));
}

// The empty and the null sound name are each checked as "no recording"; the null case is tried
// only in the browser.
void TestGridSound::jokeWithoutRecordingChangesNothing_data() {
    QTest::addColumn<GridWindow>("which");
    QTest::addColumn<QString>("soundFile");
    QTest::newRow("browser, empty") << GridWindow::Browser << u""_s;
    QTest::newRow("search, empty") << GridWindow::Search << u""_s;
    QTest::newRow("browser, null") << GridWindow::Browser << QString();
}

void TestGridSound::jokeWithoutRecordingChangesNothing() {
    QFETCH(GridWindow, which);
    QFETCH(QString, soundFile);
    // Joke 1 carries the row's sound name; joke 2 has the recording j2, the only one on the disc.
    BrowseFixture f({{1, u"Σιωπηλό"_s, u"Α"_s, u"κείμενο"_s, soundFile},
                     {2, u"Με φωνή"_s, u"Β"_s, u"κείμενο"_s, u"j2"_s}});
    SoundDisc disc(f.seams, {u"j2"_s});
    auto w = openGridWindow(which);
    auto* grid = child<forms::FlexGridView>(*w, "m_grid");
    // Plays j2 and then stops it, so the cross is already up before the silent row is clicked.
    clickRow(*grid, 2);
    clickImage(*w);
    QVERIFY(crossShown(*w));

    f.players.clear();
    clickRow(*grid, 1);
    // The click itself stops; the joke has nothing to play.
    QCOMPARE(f.players.lines(), QStringList{u"1:close"_s});
    QVERIFY(child<forms::ClickLabel>(*w, "imgSound")->isVisible());
    QVERIFY(!soundImageStops(*w));
    QVERIFY(crossShown(*w));

    f.players.clear();
    // On a joke with nothing to play, clicking the image sends no command and leaves the cross
    // standing.
    clickImage(*w);
    QVERIFY(f.players.commands().empty());
    QVERIFY(!soundImageStops(*w));
    QVERIFY(crossShown(*w));
    QVERIFY(f.seams.messages.shown.empty());
    QVERIFY(f.seams.modal.shown.isEmpty());
}

void TestGridSound::soundSwitchedOffPlaysNothing_data() {
    QTest::addColumn<GridWindow>("which");
    addWindowRows();
}

void TestGridSound::soundSwitchedOffPlaysNothing() {
    QFETCH(GridWindow, which);
    BrowseFixture f(numberedJokes(3));
    SoundDisc disc(f.seams, kRecordings);
    // Sound is switched off before the window opens. The row click below still closes player 1,
    // but nothing is opened.
    app::appState().gSoundOn = False16;
    auto w = openGridWindow(which);
    QVERIFY(f.seams.messages.shown.empty());
    clickRow(*child<forms::FlexGridView>(*w, "m_grid"), 1);
    QCOMPARE(f.players.lines(), QStringList{u"1:close"_s});
    QVERIFY(!child<forms::ClickLabel>(*w, "imgSound")->isVisible());
    // Even reached some other way, the image plays nothing while sound is off.
    f.players.clear();
    // The slot is called directly because clickImage would fail on the hidden image. This checks
    // that the slot itself refuses to play, not only the hidden widget.
    w->imgSound_Click();
    QVERIFY(f.players.commands().empty());
    QVERIFY(!soundImageStops(*w));
    QVERIFY(crossHidden(*w));
}

void TestGridSound::noDiscNoticeAtEachLoad_data() {
    QTest::addColumn<QString>("window");
    QTest::newRow("browser") << u"frmLexis"_s;
    QTest::newRow("search") << u"frmSearch"_s;
    QTest::newRow("viewer") << u"frmResults"_s;
}

// With sound off and no sound drive, each of the three windows shows the no-disc notice at every
// Load. The loop opens a fresh window twice.
void TestGridSound::noDiscNoticeAtEachLoad() {
    QFETCH(QString, window);
    BrowseFixture f(numberedJokes(2));
    app::appState().gSoundOn = False16;
    app::appState().gSoundDrive.clear();
    // The current row and id point at joke 1 of the two written, before any window loads.
    app::appState().gCurrentRow = 1;
    app::appState().gCurrentId = 1;
    for (int opening = 1; opening <= 2; ++opening) {
        std::unique_ptr<forms::Form> w;
        if (window == u"frmLexis"_s)
            w = std::make_unique<frmLexis>();
        else if (window == u"frmSearch"_s)
            w = std::make_unique<frmSearch>();
        else
            w = std::make_unique<frmResults>();
        w->Load();
        QVERIFY(!w->isUnloaded());
        // One more notice per opening: one after the first Load, two after the second. The notice
        // is not shown once per program.
        QCOMPARE(f.seams.messages.shown.size(), std::size_t(opening));
        QCOMPARE(f.seams.messages.shown.back().title, u"Ειδοποίηση"_s);
        QCOMPARE(
            f.seams.messages.shown.back().text,
            u"Δεν βρέθηκαν οι ήχοι! \r\n\r\nΒάλτε το CD του ZOLT στη μονάδα CD-ROM και ξεκινήστε πάλι το "
            "πρόγραμμα."_s);
    }
    // However many notices were shown, no recording was opened.
    for (const RecordingWavePlayers::Command& c : f.players.commands())
        QVERIFY2(c.name != u"open"_s, qPrintable(c.path));
}

// Names that would reach outside the wav folder: up a level by either slash, down into a
// subfolder, onto a drive, or from the root.
void TestGridSound::recordingNameStaysInTheWavFolder_data() {
    QTest::addColumn<QString>("soundFile");
    QTest::newRow("parent folder") << u"../x"_s;
    QTest::newRow("parent folder, backslash") << u"..\\x"_s;
    QTest::newRow("subfolder") << u"sub/x"_s;
    QTest::newRow("another drive") << u"C:x"_s;
    QTest::newRow("absolute") << u"/x"_s;
}

// The name comes from the database; a collection must not make the player open files elsewhere.
void TestGridSound::recordingNameStaysInTheWavFolder() {
    QFETCH(QString, soundFile);
    BrowseFixture f({{1, u"Πονηρό"_s, u"Α"_s, u"κείμενο"_s, soundFile}});
    // Files where each name would lead.
    SoundDisc disc(f.seams, {});
    writeBytes(disc.root() + u"/x.wav"_s, "RIFF");
    QDir().mkpath(disc.root() + u"/wav/sub"_s);
    writeBytes(disc.root() + u"/wav/sub/x.wav"_s, "RIFF");
    // Drive C is mapped to the disc root, so "C:x" would find the x.wav written there.
    f.seams.drives.roots[u'C'] = disc.root();

    frmSearch w;
    auto* grid = child<forms::FlexGridView>(w, "m_grid");
    w.Load();
    w.show();
    // Runs when the viewer opens from the double click below. It checks that the viewer's own
    // image also starts in the stopping state.
    f.seams.modal.onNext([&](forms::Form& viewer) {
        QCOMPARE(viewer.objectName(), u"frmResults"_s);
        QVERIFY(soundImageStops(viewer));
    });
    // Although nothing is opened, the window acts as for a recording that failed to open: it sets
    // the stopping flag and hides the cross.
    clickRow(*grid, 1);
    // Treated as a recording that could not be opened: the flag and the cross change all the same.
    QVERIFY(soundImageStops(w));
    QVERIFY(crossHidden(w));
    doubleClickRow(*grid, 1);
    QCOMPARE(f.seams.modal.shown, QStringList{u"frmResults"_s});
    // Checks every command sent during the test, the viewer's included.
    for (const RecordingWavePlayers::Command& c : f.players.commands())
        QVERIFY2(c.name != u"open"_s, qPrintable(c.path));
}

void TestGridSound::openingAJokeStopsTheRecording_data() {
    QTest::addColumn<GridWindow>("which");
    QTest::addColumn<bool>("byNextButton");
    QTest::addColumn<bool>("stopsAfter");
    // The double click stops but keeps the flag: back from the viewer the window is in the ended
    // state, and its sound image still offers to stop. ">" clears it after the viewer closes.
    QTest::newRow("browser, double click") << GridWindow::Browser << false << true;
    QTest::newRow("search, double click") << GridWindow::Search << false << true;
    QTest::newRow("browser, >") << GridWindow::Browser << true << false;
    QTest::newRow("search, >") << GridWindow::Search << true << false;
}

void TestGridSound::openingAJokeStopsTheRecording() {
    QFETCH(GridWindow, which);
    QFETCH(bool, byNextButton);
    QFETCH(bool, stopsAfter);
    BrowseFixture f(numberedJokes(3));
    SoundDisc disc(f.seams, kRecordings);
    auto w = openGridWindow(which);
    auto* grid = child<forms::FlexGridView>(*w, "m_grid");
    // The sentinel makes the comparison below fail if the viewer never opened and the hook never
    // ran.
    QString gridPlayingAtViewer = u"not shown"_s;
    // Records player 1 at the moment the viewer is shown, which proves the grid's recording had
    // already stopped by then.
    f.seams.modal.onNext([&](forms::Form&) { gridPlayingAtViewer = f.players.playing(1); });
    if (byNextButton) {
        clickRow(*grid, 2);
        QCOMPARE(f.players.playing(1), disc.wav(u"joke2"_s));
        // Row 2 is first selected and playing, so the ">" button is what opens it and has to stop
        // it.
        QTest::mouseClick(child<QWidget>(*w, "cmdNext"), Qt::LeftButton);
    } else {
        doubleClickRow(*grid, 2);
    }
    QCOMPARE(f.seams.modal.shown, QStringList{u"frmResults"_s});
    QCOMPARE(gridPlayingAtViewer, QString());
    // After the double click, the image still offers to stop; after ">", it offers to play.
    QCOMPARE(soundImageStops(*w), stopsAfter);

    // From the ended state the image stops first; from the cleared state it plays at once.
    f.players.clear();
    clickImage(*w);
    // In the ended state the first click only closes. A second click is then needed to play, which
    // brings both paths to the same open and play.
    if (stopsAfter) {
        QCOMPARE(f.players.lines(), QStringList{u"1:close"_s});
        QVERIFY(crossShown(*w));
        f.players.clear();
        clickImage(*w);
    }
    QCOMPARE(f.players.lines(), (QStringList{u"1:open "_s + disc.wav(u"joke2"_s), u"1:play"_s}));
    QVERIFY(crossHidden(*w));
}

// The joke is read aloud when it has no sound name (null or empty), when its name is not on the
// disc, or when there is no disc at all.
void TestGridSound::jokeWithoutRecordingIsReadAloud_data() {
    QTest::addColumn<GridWindow>("which");
    QTest::addColumn<QString>("soundFile");
    QTest::addColumn<bool>("disc");
    QTest::newRow("browser, no name") << GridWindow::Browser << QString() << true;
    QTest::newRow("search, no name") << GridWindow::Search << u""_s << true;
    QTest::newRow("browser, not on the disc") << GridWindow::Browser << u"lost"_s << true;
    QTest::newRow("search, no disc") << GridWindow::Search << u"j1"_s << false;
}

void TestGridSound::jokeWithoutRecordingIsReadAloud() {
    QFETCH(GridWindow, which);
    QFETCH(QString, soundFile);
    QFETCH(bool, disc);
    // The reading of joke 1 is expected as its title, a blank line, then its text.
    BrowseFixture f({{1, u"Ο Τοτός"_s, u"Α"_s, u"Η δασκάλα ρωτάει."_s, soundFile},
                     {2, u"Με ηχογράφηση"_s, u"Β"_s, u"κείμενο"_s, u"j2"_s}});
    SoundDisc soundDisc(f.seams, {u"j1"_s, u"j2"_s});
    if (!disc) {
        // No disc at start-up, and the reader then turned the sound on.
        f.seams.drives.roots.clear();
        app::appState().gSoundDrive.clear();
    }
    f.seams.voice.usable = true;
    auto w = openGridWindow(which);
    auto* imgSound = child<forms::ClickLabel>(*w, "imgSound");
    auto* grid = child<forms::FlexGridView>(*w, "m_grid");
    FakeVoice& voice = f.seams.voice;
    clickRow(*grid, 1);
    QVERIFY(imgSound->isVisible());
    QCOMPARE(voice.reading(1), u"Ο Τοτός\n\nΗ δασκάλα ρωτάει."_s);
    // Reading aloud opens no file on the player.
    QVERIFY(f.players.lines().filter(u"open"_s).isEmpty());
    QVERIFY(soundImageStops(*w));
    // While reading, the image's spoken name is the stop label. After the reader stops, it and the
    // tool tip become the listen label.
    QCOMPARE(imgSound->spokenName(), u"Διακοπή ακρόασης"_s);

    clickImage(*w);
    QCOMPARE(voice.reading(1), QString());
    QVERIFY(crossShown(*w));
    QCOMPARE(imgSound->spokenName(), u"Ακρόαση ανεκδότου (συνθετική φωνή)"_s);
    QCOMPARE(imgSound->toolTip(), u"Ακρόαση ανεκδότου (συνθετική φωνή)"_s);

    // Read to its end, the joke is read again at the next click.
    clickImage(*w);
    QVERIFY(!voice.reading(1).isEmpty());
    // Emitting finished stands for the voice reaching the end. Unlike a recording, the window
    // learns of it: the flag clears and the next click reads again at once.
    emit voice.readings[0]->finished();
    QVERIFY(!soundImageStops(*w));
    QCOMPARE(imgSound->spokenName(), u"Ακρόαση ανεκδότου (συνθετική φωνή)"_s);
    clickImage(*w);
    QVERIFY(!voice.reading(1).isEmpty());

    // Another row stops the reading; a joke with its recording plays it.
    f.players.clear();
    // With a disc, row 2 stops the reading and plays j2. Without one, row 2 is read aloud as well.
    clickRow(*grid, 2);
    if (disc) {
        QCOMPARE(voice.reading(1), QString());
        QCOMPARE(f.players.playing(1), soundDisc.wav(u"j2"_s));
    } else {
        QCOMPARE(voice.reading(1), u"Με ηχογράφηση\n\nκείμενο"_s);
    }
    QCOMPARE(imgSound->spokenName(), u"Διακοπή ακρόασης"_s);

    // The print image stops a reading as it stops a recording.
    clickRow(*grid, 1);
    QVERIFY(!voice.reading(1).isEmpty());
    // Clicking the print image ends the reading and clears the stopping flag.
    QTest::mouseClick(child<forms::ClickLabel>(*w, "imgPrint"), Qt::LeftButton);
    QCOMPARE(voice.reading(1), QString());
    QVERIFY(!soundImageStops(*w));
}

// Builds the application, runs every TestGridSound slot with its data rows, and returns the
// result.
QTEST_MAIN(TestGridSound)
#include "tst_gridsound.moc"
