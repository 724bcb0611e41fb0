#include "PrivateAudioServer.h"
#include "sound/WavePlayer.h"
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

    setWavePlayerFactory({}); // the real player
    const std::unique_ptr<WavePlayer> player = newWavePlayer();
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
    QFile notWave(disc.path() + u"/broken.wav"_s);
    QVERIFY(notWave.open(QIODevice::WriteOnly));
    notWave.write("this is not a recording");
    notWave.close();
    seams.drives.roots[u'E'] = disc.path();
    setWavePlayerFactory({});
    const std::unique_ptr<WavePlayer> player = newWavePlayer();
    sound::StopWave(*player);
    sound::PlayWave(*player, u"E:\\missing.wav"_s);
    sound::PlayWave(*player, u"Q:\\wav\\intro.wav"_s);
    sound::PlayWave(*player, u"E:\\broken.wav"_s);
    QTest::qWait(500); // the media framework reports the broken file meanwhile
    QVERIFY(m_server.sinkInputs().isEmpty());
    sound::StopWave(*player);
    sound::StopWave(*player);
}

QTEST_MAIN(TestRealPlayer)
#include "tst_realplayer.moc"
