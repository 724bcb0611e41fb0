// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PrivateAudioServer.h"
#include "sound/DiscRules.h"
#include "sound/MediaWavePlayer.h"
#include "sound/WavePlayer.h"
#include "support/Files.h"
#include "support/PlatformSeams.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// The program's own player against a real audio server: a private PulseAudio with a null sink, whose
// monitor is recorded to hear what the player played.
class TestRealPlayer : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void playsToTheServerAndCloseFreesTheDevice();
    void failuresAreIgnored();
    void undecodableRecordingLeavesOneWarning();

private:
    PrivateAudioServer m_server;
    QString m_skip;
};

void TestRealPlayer::initTestCase() {
    m_skip = m_server.start();
}

void TestRealPlayer::cleanupTestCase() {
    m_server.stop();
}

void TestRealPlayer::playsToTheServerAndCloseFreesTheDevice() {
    if (!m_skip.isEmpty())
        QSKIP(qPrintable(m_skip));
    const QString sox = QStandardPaths::findExecutable(u"sox"_s);
    if (sox.isEmpty())
        QSKIP("sox is not installed: no test recording can be made");
    PlatformSeams seams;
    QTemporaryDir disc;
    QVERIFY(QDir().mkpath(disc.path() + u"/WAV"_s));
    const QString wav = disc.path() + u"/WAV/TONE.WAV"_s;
    int code = -1;
    const QString soxOutput =
        PrivateAudioServer::run(sox,
                                {u"-n"_s, u"-r"_s, u"44100"_s, u"-c"_s, u"2"_s, u"-b"_s, u"16"_s, wav,
                                 u"synth"_s, u"4"_s, u"sine"_s, u"440"_s, u"vol"_s, u"0.5"_s},
                                &code);
    QVERIFY2(code == 0, qPrintable(soxOutput));
    seams.drives.roots[u'E'] = disc.path();

    SinkRecorder recorder;
    QVERIFY2(recorder.error().isEmpty(), qPrintable(recorder.error()));
    QTest::qWait(300);
    const QByteArray before = recorder.take();
    QVERIFY(m_server.sinkInputs().isEmpty());

    sound::wavePlayers.install(&sound::mediaWavePlayers()); // the real player
    const std::unique_ptr<sound::WavePlayer> player = sound::newWavePlayer();
    sound::PlayWave(*player, u"E:\\wav\\tone.wav"_s);

    // PlayWave has returned; the server must now report the stream and the monitor carry the tone.
    QByteArray during;
    QStringList streams;
    QElapsedTimer wait;
    wait.start();
    while (wait.elapsed() < 3000 && (streams.isEmpty() || peakOf(during) < 4000)) {
        QTest::qWait(100);
        during += recorder.take();
        if (streams.isEmpty())
            streams = m_server.sinkInputs();
    }
    QCOMPARE(streams.size(), 1);
    QVERIFY2(peakOf(during) >= 4000, qPrintable(u"peak while playing: "_s + QString::number(peakOf(during))));
    QVERIFY2(peakOf(before) < 100, qPrintable(u"peak before playing: "_s + QString::number(peakOf(before))));

    // Closing stops the tone (it had seconds left) and gives the device back.
    sound::StopWave(*player);
    QVERIFY(m_server.waitForNoSinkInput(3000));
    QTest::qWait(300);
    recorder.take(); // what was still in flight
    QTest::qWait(500);
    const QByteArray after = recorder.take();
    QVERIFY2(peakOf(after) < 100, qPrintable(u"peak after closing: "_s + QString::number(peakOf(after))));
}

void TestRealPlayer::failuresAreIgnored() {
    if (!m_skip.isEmpty())
        QSKIP(qPrintable(m_skip));
    PlatformSeams seams;
    QTemporaryDir disc;
    writeBytes(disc.path() + u"/broken.wav"_s, "this is not a recording");
    seams.drives.roots[u'E'] = disc.path();
    sound::wavePlayers.install(&sound::mediaWavePlayers());
    const std::unique_ptr<sound::WavePlayer> player = sound::newWavePlayer();
    sound::StopWave(*player);
    sound::PlayWave(*player, u"E:\\missing.wav"_s);
    sound::PlayWave(*player, u"Q:\\wav\\intro.wav"_s);
    sound::PlayWave(*player, u"E:\\broken.wav"_s);
    QTest::qWait(500); // the media framework reports the broken file meanwhile
    QVERIFY(m_server.sinkInputs().isEmpty());
    sound::StopWave(*player);
    sound::StopWave(*player);
}

// Warnings of the program's own (not Qt's categorised ones) while a test looks, passed on to the test
// framework's handler.
static QStringList* gWarnings = nullptr;
static QtMessageHandler gPreviousHandler = nullptr;

static void collectWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (gWarnings && type == QtWarningMsg && qstrcmp(context.category, "default") == 0)
        gWarnings->append(message);
    gPreviousHandler(type, context, message);
}

void TestRealPlayer::undecodableRecordingLeavesOneWarning() {
    if (!m_skip.isEmpty())
        QSKIP(qPrintable(m_skip));
    PlatformSeams seams;
    QTemporaryDir disc;
    QVERIFY(QDir().mkpath(disc.path() + u"/wav"_s));
    const QString file = disc.path() + u"/wav/notsound.wav"_s;
    writeBytes(file, QByteArray("This file holds text, not a recording.\n").repeated(200));
    seams.drives.roots[u'E'] = disc.path();
    sound::wavePlayers.install(&sound::mediaWavePlayers());
    const std::unique_ptr<sound::WavePlayer> player = sound::newWavePlayer();

    QStringList warnings;
    gWarnings = &warnings;
    gPreviousHandler = qInstallMessageHandler(collectWarnings);
    sound::PlayWave(*player, u"E:\\wav\\notsound.wav"_s);
    QElapsedTimer wait;
    wait.start();
    while (warnings.isEmpty() && wait.elapsed() < 5000)
        QTest::qWait(100);
    QTest::qWait(1000); // a second report of the same failure would arrive meanwhile
    sound::StopWave(*player);
    QTest::qWait(200);
    qInstallMessageHandler(gPreviousHandler);
    gWarnings = nullptr;

    // Silent for the reader: nothing reached the audio server.
    QVERIFY(m_server.sinkInputs().isEmpty());
    QCOMPARE(warnings.size(), 1);
    const QString warning = warnings.first();
    QVERIFY2(!warning.contains(u'\n'), qPrintable(warning));
    QVERIFY2(warning.startsWith(u"velmora: cannot play "_s + QDir::toNativeSeparators(file) + u": "_s),
             qPrintable(warning));
    // The player's reason follows the file's name.
    const QString reason = warning.mid(warning.indexOf(u"notsound.wav: "_s) + 14);
    QVERIFY2(reason.size() > 3, qPrintable(warning));
}

QTEST_MAIN(TestRealPlayer)
#include "tst_realplayer.moc"
