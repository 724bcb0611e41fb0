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

#include <QPushButton>
#include <QTest>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

bool crossShown(const frmResults& v) {
    return !v.lineSound[0]->isHidden() && !v.lineSound[1]->isHidden();
}

bool crossHidden(const frmResults& v) {
    return v.lineSound[0]->isHidden() && v.lineSound[1]->isHidden();
}

QStringList plays(const SoundDisc& disc, const QString& name) {
    return {u"2:open "_s + disc.wav(name), u"2:play"_s};
}

} // namespace

class TestViewerSound : public QObject {
    Q_OBJECT
private slots:
    void loadPlaysAndStepsStopThenPlay();
    void soundSwitchedOffPlaysNothing();
};

void TestViewerSound::loadPlaysAndStepsStopThenPlay() {
    BrowseFixture f(numberedJokes(3));
    SoundDisc disc(f.seams, {u"joke1"_s, u"joke2"_s, u"joke3"_s});
    withViewerAt(f, 2, [&](frmResults& v) {
        // The grid window stopped its own recording before the viewer started this one.
        QCOMPARE(f.players.playing(1), QString());
        QCOMPARE(f.players.playing(2), disc.wav(u"joke2"_s));
        QCOMPARE(v.iSound, True16);
        QVERIFY(crossHidden(v));
        QVERIFY(v.imgSound->isVisible());

        f.players.clear();
        QTest::mouseClick(v.cmdNext, Qt::LeftButton);
        QCOMPARE(f.players.lines(), QStringList{u"2:close"_s} + plays(disc, u"joke3"_s));
        QCOMPARE(v.iSound, True16);

        f.players.clear();
        QTest::mouseClick(v.imgSound, Qt::LeftButton);
        QCOMPARE(f.players.lines(), QStringList{u"2:close"_s});
        QCOMPARE(v.iSound, False16);
        QVERIFY(crossShown(v));

        // A step from the stopped state plays the new joke and takes the cross away.
        f.players.clear();
        QTest::mouseClick(v.cmdPrevious, Qt::LeftButton);
        QCOMPARE(f.players.lines(), QStringList{u"2:close"_s} + plays(disc, u"joke2"_s));
        QCOMPARE(v.iSound, True16);
        QVERIFY(crossHidden(v));

        f.players.clear();
        QTest::mouseClick(v.cmdPrevious, Qt::LeftButton);
        QCOMPARE(f.players.lines(), QStringList{u"2:close"_s} + plays(disc, u"joke1"_s));
        QCOMPARE(f.players.playing(2), disc.wav(u"joke1"_s));
    });
    QVERIFY(f.seams.messages.shown.empty());
}

void TestViewerSound::soundSwitchedOffPlaysNothing() {
    BrowseFixture f(numberedJokes(3));
    SoundDisc disc(f.seams, {u"joke1"_s, u"joke2"_s, u"joke3"_s});
    appState().gSoundOn = False16;
    withViewerAt(f, 1, [&](frmResults& v) {
        QVERIFY(!v.imgSound->isVisible());
        QTest::mouseClick(v.cmdNext, Qt::LeftButton);
        v.imgSound_Click();
        QCOMPARE(v.iSound, False16);
        QVERIFY(crossHidden(v));
    });
    for (const RecordingWavePlayers::Command& c : f.players.commands())
        QVERIFY2(c.name != u"open"_s, qPrintable(c.path));
    QVERIFY(f.seams.messages.shown.empty());
}

QTEST_MAIN(TestViewerSound)
#include "tst_viewersound.moc"
