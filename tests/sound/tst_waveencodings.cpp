// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PrivateAudioServer.h"
#include "sound/DiscRules.h"
#include "sound/MediaWavePlayer.h"
#include "sound/WavePlayer.h"
#include "support/PlatformSeams.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using namespace Qt::Literals::StringLiterals;

// Discs of the 1990s stored their speech in every WAV encoding of the time. Each is played by the
// program's own player from a disc folder into a private audio server, whose sink is recorded.
class TestWaveEncodings : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void eachEncodingIsHeardUntilStopped_data();
    void eachEncodingIsHeardUntilStopped();

private:
    PrivateAudioServer m_server;
    QString m_skip;
    QString m_sox;
    QTemporaryDir m_work;
    QString m_speech; // 16-bit PCM, as espeak-ng writes it
};

static const qint16 kHeard = 2000;
static const qint16 kSilent = 100;

void TestWaveEncodings::initTestCase() {
    m_sox = QStandardPaths::findExecutable(u"sox"_s);
    const QString espeak = QStandardPaths::findExecutable(u"espeak-ng"_s);
    if (m_sox.isEmpty() || espeak.isEmpty()) {
        m_skip = u"sox or espeak-ng is not installed: no test recording can be made"_s;
        return;
    }
    // Longer than the 8 s each recording is cut to, so that it is stopped while speaking.
    m_speech = m_work.filePath(u"speech.wav"_s);
    int code = -1;
    const QString output = PrivateAudioServer::run(
        espeak,
        {u"-v"_s, u"el"_s, u"-w"_s, m_speech,
         u"Μια φορά κι έναν καιρό, ένας ψαράς γύρισε στο σπίτι του και είπε στη γυναίκα του "
         u"πως έπιασε το μεγαλύτερο ψάρι του κόσμου. Η γυναίκα του τον κοίταξε, γέλασε και "
         u"ρώτησε πού είναι το ψάρι, κι εκείνος απάντησε πως το άφησε να φύγει από λύπηση."_s},
        &code);
    QVERIFY2(code == 0 && QFileInfo(m_speech).size() > 44, qPrintable(output));
    m_skip = m_server.start();
}

void TestWaveEncodings::cleanupTestCase() {
    m_server.stop();
}

// The format tag and rate of the fmt chunk, and the size of the data chunk; false when not a WAV file.
struct WaveHeader {
    int formatTag = 0;
    int sampleRate = 0;
    qint64 dataSize = -1;
};

static bool readWaveHeader(const QString& path, WaveHeader& header) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (!bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return false;
    for (qsizetype pos = 12; pos + 8 <= bytes.size();) {
        const QByteArray id = bytes.mid(pos, 4);
        const quint32 size = qFromLittleEndian<quint32>(bytes.constData() + pos + 4);
        if (id == "fmt " && pos + 16 <= bytes.size()) {
            header.formatTag = qFromLittleEndian<quint16>(bytes.constData() + pos + 8);
            header.sampleRate = int(qFromLittleEndian<quint32>(bytes.constData() + pos + 12));
        } else if (id == "data") {
            header.dataSize = size;
            return header.formatTag != 0;
        }
        pos += 8 + size + (size & 1);
    }
    return false;
}

void TestWaveEncodings::eachEncodingIsHeardUntilStopped_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("soxOptions");
    QTest::addColumn<int>("sampleRate");
    QTest::addColumn<int>("formatTag"); // as the WAV header must say
    // Each recording lasts 8 s and one sample, so that the 8-bit mono ones have a data chunk of odd
    // length followed by its pad byte: a case GStreamer's WAV reader mishandles.
    QTest::addColumn<bool>("oddData");

    QTest::newRow("8-bit PCM") << u"pcm8"_s << QStringList{u"-e"_s, u"unsigned-integer"_s, u"-b"_s, u"8"_s}
                               << 11025 << 0x0001 << true;
    QTest::newRow("mu-law") << u"mulaw"_s << QStringList{u"-e"_s, u"u-law"_s} << 22050 << 0x0007 << true;
    QTest::newRow("A-law") << u"alaw"_s << QStringList{u"-e"_s, u"a-law"_s} << 22050 << 0x0006 << true;
    QTest::newRow("MS ADPCM") << u"msadpcm"_s << QStringList{u"-e"_s, u"ms-adpcm"_s} << 22050 << 0x0002
                              << false;
    QTest::newRow("IMA ADPCM") << u"imaadpcm"_s << QStringList{u"-e"_s, u"ima-adpcm"_s} << 22050 << 0x0011
                               << false;
    QTest::newRow("GSM 6.10") << u"gsm610"_s << QStringList{u"-e"_s, u"gsm-full-rate"_s, u"-c"_s, u"1"_s}
                              << 8000 << 0x0031 << false;
}

void TestWaveEncodings::eachEncodingIsHeardUntilStopped() {
    QFETCH(QString, name);
    QFETCH(QStringList, soxOptions);
    QFETCH(int, sampleRate);
    QFETCH(int, formatTag);
    QFETCH(bool, oddData);
    if (!m_skip.isEmpty())
        QSKIP(qPrintable(m_skip));

    // The recording on a disc pinned as drive E.
    PlatformSeams seams;
    QTemporaryDir disc;
    QVERIFY(QDir().mkpath(disc.filePath(u"wav"_s)));
    const QString wav = disc.filePath(u"wav/"_s + name + u".wav"_s);
    const QString rate = QString::number(sampleRate);
    const QString samples = QString::number(8 * sampleRate + 1) + u"s"_s;
    int code = -1;
    const QString soxOutput =
        PrivateAudioServer::run(m_sox,
                                QStringList{m_speech, u"-t"_s, u"wav"_s} + soxOptions +
                                    QStringList{wav, u"rate"_s, rate, u"trim"_s, u"0"_s, samples},
                                &code);
    QVERIFY2(code == 0, qPrintable(soxOutput));
    WaveHeader header;
    QVERIFY(readWaveHeader(wav, header));
    QCOMPARE(header.formatTag, formatTag);
    QCOMPARE(header.sampleRate, sampleRate);
    QCOMPARE(header.dataSize % 2 == 1, oddData);
    const double seconds = PrivateAudioServer::run(m_sox, {u"--i"_s, u"-D"_s, wav}).trimmed().toDouble();
    QVERIFY2(seconds >= 8.0, qPrintable(u"the recording lasts "_s + QString::number(seconds) + u" s"_s));
    seams.drives.roots[u'E'] = disc.path();

    SinkRecorder recorder;
    QVERIFY2(recorder.error().isEmpty(), qPrintable(recorder.error()));
    QTest::qWait(300);
    const QByteArray before = recorder.take();
    QVERIFY2(peakOf(before) < kSilent,
             qPrintable(u"noise floor before playing: "_s + QString::number(peakOf(before))));
    QVERIFY(m_server.sinkInputs().isEmpty());

    sound::wavePlayers.install(&sound::mediaWavePlayers()); // the real player
    const std::unique_ptr<sound::WavePlayer> player = sound::newWavePlayer();
    QElapsedTimer sincePlay;
    sincePlay.start();
    sound::PlayWave(*player, u"E:\\wav\\"_s + name + u".wav"_s);

    // Eight seconds of speech and six to start: a busy machine can be slow to open the stream.
    QByteArray during;
    QStringList streams;
    while (sincePlay.elapsed() < 6000 && (streams.isEmpty() || peakOf(during) < kHeard)) {
        QTest::qWait(100);
        during += recorder.take();
        if (streams.isEmpty())
            streams = m_server.sinkInputs();
    }
    QCOMPARE(streams.size(), 1);
    QVERIFY2(peakOf(during) >= kHeard,
             qPrintable(u"peak while playing: "_s + QString::number(peakOf(during))));

    // Stopped with speech still to come, so the silence that follows is the stop's doing.
    sound::StopWave(*player);
    QVERIFY2(sincePlay.elapsed() < qint64(seconds * 1000) - 1000,
             "the recording had nearly ended before it was stopped");
    QVERIFY(m_server.waitForNoSinkInput(3000));
    QTest::qWait(300);
    recorder.take(); // what was still in flight
    QTest::qWait(700);
    const QByteArray after = recorder.take();
    QVERIFY2(peakOf(after) < kSilent,
             qPrintable(u"peak after stopping: "_s + QString::number(peakOf(after))));
}

QTEST_MAIN(TestWaveEncodings)
#include "tst_waveencodings.moc"
