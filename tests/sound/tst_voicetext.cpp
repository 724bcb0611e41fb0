// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// espeak-ng's Greek voice as the program drives it, heard on a private PulseAudio server: its stream
// is named as the program's recordings are; a joke's text is read as text, whatever control
// characters it holds; and a joke of a megabyte is read with the memory a short one takes.
#include "PrivateAudioServer.h"
#include "sound/EspeakVoice.h"
#include "sound/MediaWavePlayer.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qint16 kLoud = 500; // the null sink's monitor is silent to within about 100

const QString kJoke = u"Ο Τοτός λέει στη δασκάλα ότι το ρολόι του σταμάτησε στο δρόμο."_s;

// The resident memory of this process, in kilobytes.
qint64 residentKb() {
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    static const QRegularExpression rss(u"VmRSS:\\s+(\\d+) kB"_s);
    return rss.match(QString::fromLatin1(status.readAll())).captured(1).toLongLong();
}

// What the recorder heard of one reading of text, from the start to its end.
struct Heard {
    double spanMs = 0; // from the first loud sample to the last
    qint16 peak = 0;
};

// The value of a property in a block of pactl's listing ("" when it is not there).
QString streamProperty(const QString& block, const QString& name) {
    const QRegularExpression line(QRegularExpression::escape(name) + u" = \"([^\"]*)\""_s);
    return line.match(block).captured(1);
}

} // namespace

class TestVoiceText : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    // First: the process's connection to the server is made by the first stream.
    void streamIsNamedAsTheRecordings();
    void controlCharactersBecomeBlanks_data();
    void controlCharactersBecomeBlanks();
    void controlCharactersCommandNothing_data();
    void controlCharactersCommandNothing();
    void longJokeTakesNoMoreMemory();

private:
    Heard hear(sound::VoiceReading& reading, const QString& text);

    PrivateAudioServer m_server;
    QString m_skip;
    std::unique_ptr<sound::EspeakVoice> m_voice;
};

void TestVoiceText::initTestCase() {
    m_skip = m_server.start();
    m_voice = std::make_unique<sound::EspeakVoice>();
}

void TestVoiceText::cleanupTestCase() {
    m_voice.reset();
    m_server.stop();
}

Heard TestVoiceText::hear(sound::VoiceReading& reading, const QString& text) {
    SinkRecorder recorder;
    if (!recorder.error().isEmpty())
        return {};
    bool ended = false;
    QObject::connect(&reading, &sound::VoiceReading::finished, this, [&ended] { ended = true; });
    QTest::qWait(200);
    recorder.take();
    reading.read(text);
    QByteArray all;
    // The end, and what is still on its way to the monitor.
    for (int waited = 0; waited < 30000 && !ended; waited += 50) {
        QTest::qWait(50);
        all += recorder.take();
    }
    QTest::qWait(500);
    all += recorder.take();
    reading.disconnect(this);
    Heard heard;
    heard.peak = peakOf(all);
    const auto* s = reinterpret_cast<const qint16*>(all.constData());
    const qsizetype frames = all.size() / 4;
    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i < frames; ++i) {
        if (std::abs(int(s[2 * i])) > kLoud) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    heard.spanMs = first < 0 ? 0 : double(last - first) * 1000.0 / 44100.0;
    return heard;
}

void TestVoiceText::streamIsNamedAsTheRecordings() {
    if (!m_skip.isEmpty())
        QSKIP(qPrintable(m_skip));
    const QString sox = QStandardPaths::findExecutable(u"sox"_s);
    if (sox.isEmpty())
        QSKIP("sox is not installed: no test recording can be made");
    QTemporaryDir folder;
    const QString wav = folder.filePath(u"tone.wav"_s);
    int code = -1;
    PrivateAudioServer::run(sox, {u"-n"_s, wav, u"synth"_s, u"6"_s, u"sine"_s, u"440"_s}, &code);
    QCOMPARE(code, 0);

    const auto reading = m_voice->newReading();
    reading->read(kJoke);
    QTRY_COMPARE_WITH_TIMEOUT(m_server.sinkInputs().size(), 1, 10000);
    const QString voice = m_server.sinkInputs().constFirst();
    sound::MediaWavePlayer player;
    player.open(wav);
    QVERIFY(player.play());
    QTRY_COMPARE_WITH_TIMEOUT(m_server.sinkInputs().size(), 2, 10000);
    // The other stream by its number: Qt 6.8 plays recordings through a stream of the same kind.
    QString recording;
    for (const QString& block : m_server.sinkInputs())
        if (block.section(u'\n', 0, 0) != voice.section(u'\n', 0, 0))
            recording = block;
    reading->stop();
    player.close();

    // The program's name (the test's own here; GStreamer names the recordings after the program
    // file, which the program's name is), not Qt's "QtPulseAudio:<pid>".
    QCOMPARE(streamProperty(voice, u"application.name"_s), QCoreApplication::applicationName());
    QCOMPARE(streamProperty(voice, u"application.name"_s), streamProperty(recording, u"application.name"_s));
    QCOMPARE(streamProperty(voice, u"application.icon_name"_s), QCoreApplication::applicationName());
    QCOMPARE(streamProperty(voice, u"media.role"_s), u"music"_s);
    QVERIFY(m_server.waitForNoSinkInput(5000));
    // The name was for the server, not for the programs velmora starts.
    QVERIFY(!qEnvironmentVariableIsSet("PULSE_PROP_OVERRIDE"));
}

void TestVoiceText::controlCharactersBecomeBlanks_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("given");
    QTest::newRow("espeak-ng's command start") << u"\u0001"
                                                  "80S αργά"_s
                                               << u" 80S αργά"_s;
    QTest::newRow("C0, DEL and C1 controls")
        << u"α\u0000β\u0007γ\u001bδ\u007fε\u0085ζ\u009fη\tθ\r"_s << u"α β γ δ ε ζ η θ "_s;
    QTest::newRow("line breaks stay") << u"τίτλος\n\nκείμενο"_s << u"τίτλος\n\nκείμενο"_s;
    QTest::newRow("SSML stays text") << u"<speak><prosody rate=\"x-slow\">ναι</prosody></speak>"_s
                                     << u"<speak><prosody rate=\"x-slow\">ναι</prosody></speak>"_s;
    QTest::newRow("phoneme brackets stay text") << u"[[n'e]] ναι"_s << u"[[n'e]] ναι"_s;
    QTest::newRow("beyond the BMP") << u"😀\u0002ναι"_s << u"😀 ναι"_s;
}

void TestVoiceText::controlCharactersBecomeBlanks() {
    QFETCH(QString, text);
    QFETCH(QString, given);
    QCOMPARE(sound::speakableText(text), given);
}

void TestVoiceText::controlCharactersCommandNothing_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("slower speech") << u"\u0001"
                                      "60S"_s;
    QTest::newRow("near silence") << u"\u0001"
                                     "2A"_s;
    QTest::newRow("louder speech") << u"\u0001"
                                      "200A"_s;
    QTest::newRow("lower pitch and other controls") << u"\u0001"
                                                       "0P\u0002\u001b[0m\u007f"_s;
}

void TestVoiceText::controlCharactersCommandNothing() {
    if (!m_skip.isEmpty())
        QSKIP(qPrintable(m_skip));
    QFETCH(QString, command);
    // The command comes first, where it would govern the whole joke; the same joke without the
    // control characters keeps the command's letters, which are read as text either way.
    const QString commanded = command + u' ' + kJoke;
    QString plain = commanded;
    plain.removeIf([](QChar c) { return c.unicode() < 0x20 || (c.unicode() >= 0x7f && c.unicode() < 0xa0); });
    const auto reading = m_voice->newReading();
    const Heard asText = hear(*reading, plain);
    const Heard withCommand = hear(*reading, commanded);
    QVERIFY2(asText.spanMs > 1000, qPrintable(QString::number(asText.spanMs)));
    const QString figures =
        u"plain %1 ms, peak %2; with the control characters %3 ms, peak %4"_s.arg(asText.spanMs)
            .arg(asText.peak)
            .arg(withCommand.spanMs)
            .arg(withCommand.peak);
    QVERIFY2(std::abs(withCommand.spanMs - asText.spanMs) < asText.spanMs * 0.1, qPrintable(figures));
    QVERIFY2(withCommand.peak > asText.peak * 0.7 && withCommand.peak < asText.peak * 1.4,
             qPrintable(figures));
}

void TestVoiceText::longJokeTakesNoMoreMemory() {
    if (!m_skip.isEmpty())
        QSKIP(qPrintable(m_skip));
    QString joke;
    while (joke.toUtf8().size() < (1 << 20))
        joke += kJoke.repeated(64) + u'\n';
    const auto reading = m_voice->newReading();
    // A short reading first, so that the sink and the server's connection are in place.
    QVERIFY(hear(*reading, u"ναι"_s).peak > kLoud);
    const qint64 before = residentKb();
    qint64 peak = before;
    int words = 0;
    connect(reading.get(), &sound::VoiceReading::wordSpoken, this, [&] {
        ++words;
        peak = std::max(peak, residentKb());
    });
    reading->read(joke);
    // About ten seconds of the joke heard.
    QTRY_VERIFY_WITH_TIMEOUT(words >= 25, 60000);
    reading->stop();
    const double growthMb = double(peak - before) / 1024.0;
    // The joke's copies (its UTF-8 and what espeak-ng is given) take about 4 MB.
    QVERIFY2(growthMb < 24, qPrintable(u"grew by %1 MB while reading"_s.arg(growthMb)));
}

QTEST_MAIN(TestVoiceText)
#include "tst_voicetext.moc"
