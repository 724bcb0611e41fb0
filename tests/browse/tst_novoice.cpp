// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The viewer when espeak-ng's data cannot be found (a process of its own: espeak-ng is set up once
// per process): the reader is as it was, silent for jokes without a recording, with one line on
// standard error that says why.
#include "BrowseFixture.h"
#include "SoundDisc.h"
#include "app/AppState.h"
#include "forms/grid/ClickLabel.h"
#include "forms/viewer/frmResults.h"
#include "sound/EspeakVoice.h"
#include "sound/PrivateAudioServer.h"
#include "support/ProgramWarnings.h"
#include "support/Widgets.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestNoVoice : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void withoutDataNoVoiceAndOneLine();

private:
    PrivateAudioServer m_server;
    QString m_skip;
};

void TestNoVoice::initTestCase() {
    m_skip = m_server.start();
}

void TestNoVoice::cleanupTestCase() {
    m_server.stop();
}

void TestNoVoice::withoutDataNoVoiceAndOneLine() {
    if (!m_skip.isEmpty())
        QSKIP(qPrintable(m_skip));
    QTemporaryDir noData;
    ProgramWarnings collecting;
    {
        BrowseFixture f({{1, u"Ο Τοτός"_s, u"Α"_s, u"Η δασκάλα ρωτάει."_s, QString()},
                         {2, u"Με ηχογράφηση"_s, u"Β"_s, u"κείμενο"_s, u"j2"_s}});
        SoundDisc disc(f.seams, {u"j2"_s});
        sound::EspeakVoice voice(noData.path());
        sound::voice.install(&voice);
        // The check runs on the voice's worker; the viewers below open once it is over.
        QTRY_VERIFY_WITH_TIMEOUT(!voice.available(), 10000);
        SinkRecorder recorder;
        QVERIFY2(recorder.error().isEmpty(), qPrintable(recorder.error()));
        QTest::qWait(300);
        recorder.take();
        // Twice: the line is written once.
        for (int opening = 0; opening < 2; ++opening) {
            withViewerAt(f, 1, [&](frmResults& v) {
                QVERIFY(!child<forms::ClickLabel>(v, "imgSound")->isVisible());
                v.imgSound_Click();
                QTest::qWait(300);
                QVERIFY(m_server.sinkInputs().isEmpty());
            });
        }
        // The joke with a recording still shows the image.
        withViewerAt(f, 2, [&](frmResults& v) {
            QVERIFY(child<forms::ClickLabel>(v, "imgSound")->isVisible());
            QCOMPARE(child<forms::ClickLabel>(v, "imgSound")->spokenName(), u"Διακοπή ακρόασης"_s);
        });
        QTest::qWait(300);
        QVERIFY(peakOf(recorder.take()) < 100);
        sound::voice.install(nullptr);
    }
    QStringList warnings = collecting.take();
    QCOMPARE(warnings.size(), 1);
    QVERIFY2(warnings.first().startsWith(u"velmora: no Greek voice: cannot load espeak-ng data from "_s +
                                         noData.path()),
             qPrintable(warnings.first()));
    QVERIFY2(!warnings.first().contains(u'\n'), qPrintable(warnings.first()));
}

QTEST_MAIN(TestNoVoice)
#include "tst_novoice.moc"
