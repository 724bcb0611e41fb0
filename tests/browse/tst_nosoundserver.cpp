// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The viewer on a machine with no audio server at all (a process of its own: Qt connects to the
// server once per process): the reader is told once, on standard error, why nothing is heard, for the
// recordings and for the voice, and the sound image never offers to stop what does not play.
#include "BrowseFixture.h"
#include "SoundDisc.h"
#include "forms/grid/ClickLabel.h"
#include "forms/viewer/frmResults.h"
#include "sound/EspeakVoice.h"
#include "sound/MediaWavePlayer.h"
#include "support/ProgramWarnings.h"
#include "support/Widgets.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestNoSoundServer : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void oneLineEachAndNoPlayingState();

private:
    QTemporaryDir m_nowhere;
};

void TestNoSoundServer::initTestCase() {
    // A server address where none answers: libpulse neither finds the desktop's nor starts one.
    qputenv("PULSE_SERVER", (u"unix:"_s + m_nowhere.filePath(u"no-server"_s)).toLocal8Bit());
    qunsetenv("PIPEWIRE_REMOTE");
}

void TestNoSoundServer::oneLineEachAndNoPlayingState() {
    ProgramWarnings collecting;
    {
        BrowseFixture f({{1, u"Ο Τοτός"_s, u"Α"_s, u"Η δασκάλα ρωτάει."_s, QString()},
                         {2, u"Με ηχογράφηση"_s, u"Β"_s, u"κείμενο"_s, u"j2"_s}});
        SoundDisc disc(f.seams, {u"j2"_s});
        platform::Seam<sound::WavePlayerFactory>::Scoped players(sound::wavePlayers,
                                                                 &sound::mediaWavePlayers());
        sound::EspeakVoice voice;
        platform::Seam<sound::Voice>::Scoped installed(sound::voice, &voice);
        // The voice's check is over before the viewer opens, so that the joke without a recording
        // is known to be silent.
        QTRY_VERIFY_WITH_TIMEOUT(!voice.available(), 10000);
        QCOMPARE(voice.problem(), u"no audio output"_s);
        // Twice: each line is written once.
        for (int opening = 0; opening < 2; ++opening) {
            withViewerAt(f, 2, [&](frmResults& v) {
                auto* imgSound = child<forms::ClickLabel>(v, "imgSound");
                // It opened trying to play: nothing plays, and the image offers to play.
                QVERIFY(imgSound->isVisible());
                QVERIFY(!v.iSound.playing());
                QCOMPARE(imgSound->spokenName(), u"Ακρόαση ανεκδότου"_s);
                QTest::mouseClick(imgSound, Qt::LeftButton);
                QVERIFY(!v.iSound.playing());
                QCOMPARE(imgSound->spokenName(), u"Ακρόαση ανεκδότου"_s);
                QCOMPARE(imgSound->toolTip(), u"Ακρόαση ανεκδότου"_s);
            });
            withViewerAt(f, 1, [&](frmResults& v) {
                QVERIFY(!child<forms::ClickLabel>(v, "imgSound")->isVisible());
                QVERIFY(!v.iSound.playing());
            });
        }
    }
    QStringList warnings = collecting.take();
    warnings.sort();
    QCOMPARE(warnings.size(), 2);
    QVERIFY2(warnings[0].startsWith(u"velmora: cannot play /"_s) &&
                 warnings[0].endsWith(u"/wav/j2.wav: no audio output"_s),
             qPrintable(warnings[0]));
    QCOMPARE(warnings[1], u"velmora: no Greek voice: no audio output"_s);
}

QTEST_MAIN(TestNoSoundServer)
#include "tst_nosoundserver.moc"
