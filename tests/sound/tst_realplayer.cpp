#include "sound/DiscRules.h"
#include "sound/WavePlayer.h"
#include "support/PlatformSeams.h"

#include <QAudioDevice>
#include <QAudioSource>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMediaDevices>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <csignal>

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
    QString run(const QString& program, const QStringList& args, int* exitCode = nullptr);
    bool serverAnswers();
    QStringList sinkInputs();

    QString m_pactl;
    QString m_skip;
    qint64 m_serverPid = 0;
};

static const QString kSink = u"velmora_test"_s;
static const QString kRecorder = u"velmora_test_rec"_s;

QString TestRealPlayer::run(const QString& program, const QStringList& args, int* exitCode) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(10000)) {
        p.kill();
        p.waitForFinished();
    }
    if (exitCode)
        *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError());
}

bool TestRealPlayer::serverAnswers() {
    int code = -1;
    run(m_pactl, {u"info"_s}, &code);
    return code == 0;
}

// Sink inputs (playing streams) on the test sink, one block of pactl's listing each.
QStringList TestRealPlayer::sinkInputs() {
    const QString listing = run(m_pactl, {u"list"_s, u"sink-inputs"_s});
    QStringList blocks = listing.split(u"Sink Input #"_s, Qt::SkipEmptyParts);
    blocks.removeIf([](const QString& b) { return !b.contains(u"Driver:"_s); });
    return blocks;
}

void TestRealPlayer::initTestCase() {
    // Only the private server of this test: never a desktop's own.
    for (const char* name :
         {"PULSE_SERVER", "PULSE_RUNTIME_PATH", "PULSE_SINK", "PULSE_SOURCE", "PIPEWIRE_REMOTE"})
        qunsetenv(name);
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString pulseaudio = QStandardPaths::findExecutable(u"pulseaudio"_s);
    m_pactl = QStandardPaths::findExecutable(u"pactl"_s);
    if (runtime.isEmpty() || !QFileInfo(runtime).isDir()) {
        m_skip = u"no private XDG_RUNTIME_DIR for an audio server"_s;
        return;
    }
    if (pulseaudio.isEmpty() || m_pactl.isEmpty()) {
        m_skip = u"pulseaudio or pactl is not installed: no audio server can be started"_s;
        return;
    }
    // A server left in this test's private runtime folder by an interrupted run is this test's own.
    if (serverAnswers())
        run(m_pactl, {u"exit"_s});
    int code = -1;
    const QString output =
        run(pulseaudio,
            {u"-D"_s, u"-n"_s, u"--exit-idle-time=-1"_s, u"--log-target=stderr"_s,
             u"--load=module-null-sink sink_name="_s + kSink, u"--load=module-native-protocol-unix"_s,
             u"--load=module-remap-source master="_s + kSink + u".monitor source_name="_s + kRecorder},
            &code);
    QElapsedTimer wait;
    wait.start();
    while (!serverAnswers() && wait.elapsed() < 5000)
        QTest::qWait(100);
    if (!serverAnswers()) {
        m_skip = u"the audio server could not be started: "_s + output.trimmed();
        return;
    }
    QFile pid(runtime + u"/pulse/pid"_s);
    if (pid.open(QIODevice::ReadOnly))
        m_serverPid = pid.readAll().trimmed().toLongLong();
}

void TestRealPlayer::cleanupTestCase() {
    if (m_pactl.isEmpty() || !serverAnswers())
        return;
    run(m_pactl, {u"exit"_s});
    QElapsedTimer wait;
    wait.start();
    while (serverAnswers() && wait.elapsed() < 3000)
        QTest::qWait(100);
    if (serverAnswers() && m_serverPid > 0)
        ::kill(pid_t(m_serverPid), SIGTERM);
}

static qint16 peakOf(const QByteArray& samples) {
    qint16 peak = 0;
    const auto* s = reinterpret_cast<const qint16*>(samples.constData());
    for (qsizetype i = 0; i < samples.size() / 2; ++i)
        peak = qMax<qint16>(peak, s[i] == -32768 ? qint16(32767) : qAbs(s[i]));
    return peak;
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
    const QString soxOutput = run(sox,
                                  {u"-n"_s, u"-r"_s, u"44100"_s, u"-c"_s, u"2"_s, u"-b"_s, u"16"_s, wav,
                                   u"synth"_s, u"4"_s, u"sine"_s, u"440"_s, u"vol"_s, u"0.5"_s},
                                  &code);
    QVERIFY2(code == 0, qPrintable(soxOutput));
    seams.drives.roots[u'E'] = disc.path();

    // Record the sink's monitor through the remapped source.
    QAudioDevice recorderDevice;
    for (const QAudioDevice& d : QMediaDevices::audioInputs()) {
        if (d.id() == kRecorder.toUtf8())
            recorderDevice = d;
    }
    QVERIFY2(!recorderDevice.isNull(), "the recorder of the test sink is not offered to Qt");
    QAudioFormat format;
    format.setSampleRate(44100);
    format.setChannelCount(2);
    format.setSampleFormat(QAudioFormat::Int16);
    QAudioSource recorder(recorderDevice, format);
    QIODevice* input = recorder.start();
    QVERIFY(input);
    QByteArray before;
    QTest::qWait(300);
    before += input->readAll();
    QVERIFY(sinkInputs().isEmpty());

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
        during += input->readAll();
        if (streams.isEmpty())
            streams = sinkInputs();
    }
    QCOMPARE(streams.size(), 1);
    QVERIFY2(peakOf(during) >= 4000, qPrintable(u"peak while playing: "_s + QString::number(peakOf(during))));
    QVERIFY2(peakOf(before) < 100, qPrintable(u"peak before playing: "_s + QString::number(peakOf(before))));

    // Closing stops the tone (it had seconds left) and gives the device back.
    sound::StopWave(*player);
    wait.restart();
    while (!sinkInputs().isEmpty() && wait.elapsed() < 3000)
        QTest::qWait(100);
    QVERIFY(sinkInputs().isEmpty());
    QTest::qWait(300);
    input->readAll(); // what was still in flight
    QTest::qWait(500);
    const QByteArray after = input->readAll();
    QVERIFY2(peakOf(after) < 100, qPrintable(u"peak after closing: "_s + QString::number(peakOf(after))));
    recorder.stop();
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
    QVERIFY(sinkInputs().isEmpty());
    sound::StopWave(*player);
    sound::StopWave(*player);
}

QTEST_MAIN(TestRealPlayer)
#include "tst_realplayer.moc"
