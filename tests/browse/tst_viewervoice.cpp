// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The viewer with espeak-ng's real Greek voice, heard on a private PulseAudio server: a joke
// without a recording is read aloud with its words marked as they are heard, and stops with every
// command that stops a recording; a joke with a recording still plays it.
#include "BrowseFixture.h"
#include "SoundDisc.h"
#include "app/AppState.h"
#include "forms/grid/ClickLabel.h"
#include "forms/grid/SoundSpot.h"
#include "forms/viewer/WordMarks.h"
#include "forms/viewer/frmResults.h"
#include "sound/EspeakVoice.h"
#include "sound/PrivateAudioServer.h"
#include "support/Widgets.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qint16 kNoiseFloor = 100; // the null sink's monitor is silent to within this
constexpr qint16 kHeard = 2000;

const QString kTitle = u"Ο Τοτός στο σχολείο"_s;
const QString kText = u"Η δασκάλα ρωτάει τον Τοτό γιατί άργησε.\nΕκείνος λέει ότι το ρολόι του σταμάτησε."_s;

// Row 1 has no recording; row 2 has a recording of silence, so that only a reading left going is
// heard after a step to it; row 3 has a recording of a 440 Hz tone.
std::vector<Joke> jokes() {
    return {{1, kTitle, u"Κατηγορία 1"_s, kText, QString()},
            {2, u"Σιωπή"_s, u"Κατηγορία 2"_s, u"κείμενο"_s, u"silence"_s},
            {3, u"Τόνος"_s, u"Κατηγορία 3"_s, u"κείμενο"_s, u"tone"_s}};
}

// Waits up to timeoutMs for what the recorder hears to reach `peak`; the loudest sample heard.
qint16 waitForSound(SinkRecorder& recorder, int timeoutMs, qint16 peak, QByteArray* heard = nullptr) {
    QElapsedTimer wait;
    wait.start();
    QByteArray all;
    while (wait.elapsed() < timeoutMs && peakOf(all) < peak) {
        QTest::qWait(50);
        all += recorder.take();
    }
    if (heard)
        *heard = all;
    return peakOf(all);
}

// What is heard after a stop, once the sound already on its way has passed.
qint16 peakAfterStop(SinkRecorder& recorder) {
    QTest::qWait(400);
    recorder.take();
    QTest::qWait(600);
    return peakOf(recorder.take());
}

// Zero crossings per second of the left channel: twice the frequency of a pure tone.
double crossingsPerSecond(const QByteArray& stereo) {
    const auto* s = reinterpret_cast<const qint16*>(stereo.constData());
    const qsizetype frames = stereo.size() / 4;
    int crossings = 0;
    qsizetype loud = 0;
    for (qsizetype i = 1; i < frames; ++i) {
        if (std::abs(s[2 * i]) > kHeard)
            ++loud;
        if ((s[2 * (i - 1)] < 0) != (s[2 * i] < 0))
            ++crossings;
    }
    return loud == 0 ? 0 : crossings * 44100.0 / double(frames);
}

QStringList wordsOf(const QString& text) {
    QStringList words;
    static const QRegularExpression word(u"\\w+"_s, QRegularExpression::UseUnicodePropertiesOption);
    for (const QRegularExpressionMatch& m : word.globalMatch(text))
        words << m.captured();
    return words;
}

} // namespace

class TestViewerVoice : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void readingIsHeardAndStops_data();
    void readingIsHeardAndStops();
    void marksFollowTheReading();
    void recordingStillPlaysItsWave();

private:
    // A fixture with the three jokes, their disc and espeak-ng's voice installed.
    struct Reader {
        BrowseFixture f{jokes()};
        SoundDisc disc{f.seams, {}};
        sound::EspeakVoice voice;
        Reader() { sound::voice.install(&voice); }
        ~Reader() { sound::voice.install(nullptr); }
    };
    bool makeRecordings(const SoundDisc& disc);

    PrivateAudioServer m_server;
    QString m_skip;
};

void TestViewerVoice::initTestCase() {
    m_skip = m_server.start();
    if (m_skip.isEmpty() && QStandardPaths::findExecutable(u"sox"_s).isEmpty())
        m_skip = u"sox is not installed: no test recording can be made"_s;
}

void TestViewerVoice::cleanupTestCase() {
    m_server.stop();
}

bool TestViewerVoice::makeRecordings(const SoundDisc& disc) {
    const QString sox = QStandardPaths::findExecutable(u"sox"_s);
    int silence = -1, tone = -1;
    PrivateAudioServer::run(sox,
                            {u"-n"_s, u"-r"_s, u"22050"_s, u"-c"_s, u"1"_s, u"-b"_s, u"16"_s,
                             disc.wav(u"silence"_s), u"trim"_s, u"0"_s, u"6"_s},
                            &silence);
    PrivateAudioServer::run(sox,
                            {u"-n"_s, u"-r"_s, u"44100"_s, u"-c"_s, u"2"_s, u"-b"_s, u"16"_s,
                             disc.wav(u"tone"_s), u"synth"_s, u"4"_s, u"sine"_s, u"440"_s, u"vol"_s,
                             u"0.5"_s},
                            &tone);
    return silence == 0 && tone == 0;
}

void TestViewerVoice::readingIsHeardAndStops_data() {
    QTest::addColumn<QString>("stop");
    QTest::newRow("the sound image pressed again") << u"image"_s;
    QTest::newRow("\">\"") << u"next"_s;
    QTest::newRow("the viewer closed") << u"close"_s;
}

void TestViewerVoice::readingIsHeardAndStops() {
    if (!m_skip.isEmpty())
        QSKIP(qPrintable(m_skip));
    QFETCH(QString, stop);
    Reader r;
    QVERIFY(makeRecordings(r.disc));
    sound::wavePlayers.install(&sound::mediaWavePlayers()); // the real player
    SinkRecorder recorder;
    QVERIFY2(recorder.error().isEmpty(), qPrintable(recorder.error()));
    QTest::qWait(300);
    QVERIFY(peakOf(recorder.take()) < kNoiseFloor);

    withViewerAt(r.f, 1, [&](frmResults& v) {
        auto* imgSound = child<forms::ClickLabel>(v, "imgSound");
        QVERIFY(imgSound->isVisible());
        QCOMPARE(imgSound->spokenName(), u"Διακοπή ακρόασης"_s);
        // It opened reading; stopped and pressed, it reads again.
        QTest::mouseClick(imgSound, Qt::LeftButton);
        QCOMPARE(imgSound->spokenName(), u"Ακρόαση ανεκδότου (συνθετική φωνή)"_s);
        QCOMPARE(imgSound->toolTip(), u"Ακρόαση ανεκδότου (συνθετική φωνή)"_s);
        QVERIFY(peakAfterStop(recorder) < kNoiseFloor);
        QTest::mouseClick(imgSound, Qt::LeftButton);
        const qint16 heard = waitForSound(recorder, 3000, kHeard);
        QVERIFY2(heard >= kHeard, qPrintable(u"peak while reading: %1"_s.arg(heard)));

        if (stop == u"image"_s) {
            QTest::mouseClick(imgSound, Qt::LeftButton);
        } else if (stop == u"next"_s) {
            QTest::mouseClick(child<QPushButton>(v, "cmdNext"), Qt::LeftButton);
            QCOMPARE(child<QLineEdit>(v, "tTitlos")->text(), u"Σιωπή"_s);
        } else {
            QTest::mouseClick(child<QPushButton>(v, "cmdOK"), Qt::LeftButton);
        }
        QCOMPARE(v.spokenWord(), QString());
        const qint16 after = peakAfterStop(recorder);
        QVERIFY2(after < kNoiseFloor, qPrintable(u"peak after the stop: %1"_s.arg(after)));
    });
    sound::wavePlayers.install(&sound::mediaWavePlayers());
}

void TestViewerVoice::marksFollowTheReading() {
    if (!m_skip.isEmpty())
        QSKIP(qPrintable(m_skip));
    Reader r;
    QStringList marked;
    bool ended = false;
    bool textMarkedInItsOwnStyle = false;
    withViewerAt(r.f, 1, [&](frmResults& v) {
        auto* imgSound = child<forms::ClickLabel>(v, "imgSound");
        auto* rText = child<QPlainTextEdit>(v, "rText");
        // After the viewer has marked each word.
        connect(v.speech.get(), &sound::VoiceReading::wordSpoken, &v, [&] {
            marked << v.spokenWord();
            for (const QTextEdit::ExtraSelection& mark : rText->extraSelections())
                if (mark.format.background() == wordMarks::spokenFormat().background())
                    textMarkedInItsOwnStyle = true;
        });
        connect(v.speech.get(), &sound::VoiceReading::finished, &v, [&] { ended = true; });
        // From the start, once the connections are in place.
        QTest::mouseClick(imgSound, Qt::LeftButton);
        QTest::mouseClick(imgSound, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(ended, 20000);
        QCOMPARE(v.spokenWord(), QString());
        QVERIFY(rText->extraSelections().isEmpty());
        QCOMPARE(imgSound->spokenName(), u"Ακρόαση ανεκδότου (συνθετική φωνή)"_s);
    });
    QCOMPARE(marked, wordsOf(kTitle) + wordsOf(kText));
    QVERIFY(textMarkedInItsOwnStyle);
}

void TestViewerVoice::recordingStillPlaysItsWave() {
    if (!m_skip.isEmpty())
        QSKIP(qPrintable(m_skip));
    Reader r;
    QVERIFY(makeRecordings(r.disc));
    sound::wavePlayers.install(&sound::mediaWavePlayers());
    SinkRecorder recorder;
    QVERIFY2(recorder.error().isEmpty(), qPrintable(recorder.error()));
    QTest::qWait(300);
    recorder.take();
    withViewerAt(r.f, 3, [&](frmResults& v) {
        auto* imgSound = child<forms::ClickLabel>(v, "imgSound");
        QCOMPARE(imgSound->spokenName(), u"Διακοπή ακρόασης"_s);
        QByteArray heard;
        QVERIFY(waitForSound(recorder, 3000, kHeard, &heard) >= kHeard);
        QTest::qWait(500);
        heard += recorder.take();
        // The tone of the recording: 440 Hz, not a voice.
        const double crossings = crossingsPerSecond(heard.right(44100 * 4 / 2));
        QVERIFY2(crossings > 840 && crossings < 920, qPrintable(QString::number(crossings)));
        QCOMPARE(v.spokenWord(), QString());
        QTest::mouseClick(imgSound, Qt::LeftButton);
        QCOMPARE(imgSound->spokenName(), u"Ακρόαση ανεκδότου"_s);
        QVERIFY(peakAfterStop(recorder) < kNoiseFloor);
    });
    sound::wavePlayers.install(&sound::mediaWavePlayers());
}

QTEST_MAIN(TestViewerVoice)
#include "tst_viewervoice.moc"
