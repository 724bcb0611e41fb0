// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Time from a press on the viewer's sound image to the first sound heard, side by side in one run:
// a joke read aloud by espeak-ng's Greek voice, and the same joke's WAV recording (spoken by
// espeak-ng into a file, as the sample disc is made) played by the program's recording player. A
// private PulseAudio server with a null sink stands for the sound card; its monitor is recorded and
// the first sound is the first loud sample after the press, counted in the recording's own time, so
// that both are measured alike. Ends with "speech first_sound_ms=.. wav_first_sound_ms=.. ratio=..".
//
// Before that, with the voice made just then (espeak-ng still starting on its worker): the GUI thread's
// longest block from the opening of a joke read aloud to its first word, beside the same for a joke
// with a recording ("voice gui_block_ms=.. recording_gui_block_ms=.."). After it, the growth of the
// process's resident memory at its peak while a joke of 1 MB is read for about ten seconds
// ("voice long_joke_growth_mb=..").
#include "BenchWindows.h"
#include "app/AppState.h"
#include "db/CollectionWriter.h"
#include "forms/grid/ClickLabel.h"
#include "forms/viewer/frmResults.h"
#include "platform/DriveTable.h"
#include "sound/EspeakVoice.h"
#include "sound/MediaWavePlayer.h"
#include "sound/PrivateAudioServer.h"
#include "support/Widgets.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kRuns = 7;
constexpr qint16 kLoud = 500;                      // the null sink's monitor is silent to within about 100
constexpr double kBytesPerMs = 44100 * 4 / 1000.0; // the recorder: 44.1 kHz, stereo, 16-bit
constexpr int kGiveUpMs = 3000;

const QString kTitle = u"Ο Τοτός και η δασκάλα"_s;
const QString kText = u"Η δασκάλα ρωτάει τον Τοτό γιατί άργησε. Εκείνος λέει ότι το ρολόι του "
                      u"σταμάτησε, και η δασκάλα του λέει να αγοράσει καινούριο."_s;

// Milliseconds from the press to the first loud sample, in the recorder's time; -1 when nothing
// was heard.
double firstSoundMs(SinkRecorder& recorder, frmResults& viewer) {
    QTest::qWait(200);
    recorder.take(); // everything before the press
    child<forms::ClickLabel>(viewer, "imgSound")->click();
    QByteArray heard;
    QElapsedTimer wait;
    wait.start();
    while (wait.elapsed() < kGiveUpMs) {
        QTest::qWait(5);
        heard += recorder.take();
        const auto* s = reinterpret_cast<const qint16*>(heard.constData());
        for (qsizetype i = 0; i < heard.size() / 2; ++i)
            if (s[i] > kLoud || s[i] < -kLoud)
                return double(i * 2) / kBytesPerMs;
    }
    return -1;
}

// A viewer of the joke, its opening reading or recording stopped and gone quiet.
std::unique_ptr<frmResults> openStopped(const QString& soundFile) {
    app::AppState& s = app::appState();
    s.gRecTitle = kTitle;
    s.gRecText = kText;
    s.gRecCategory = u"Σχολείο"_s;
    s.gRecSoundFile = soundFile;
    auto viewer = std::make_unique<frmResults>();
    viewer->Load();
    viewer->show();
    child<forms::ClickLabel>(*viewer, "imgSound")->click();
    QTest::qWait(500);
    return viewer;
}

// The longest the GUI thread was blocked from opening a viewer of the joke (its construction and load
// included) until done(viewer) holds or untilMs have passed, in milliseconds: the opening itself, or
// the longest gap between two turns of the event loop after it.
double guiBlockMs(const QString& soundFile, qint64 untilMs, const std::function<bool(frmResults&)>& done) {
    app::AppState& s = app::appState();
    s.gRecTitle = kTitle;
    s.gRecText = kText;
    s.gRecCategory = u"Σχολείο"_s;
    s.gRecSoundFile = soundFile;
    QElapsedTimer clock;
    clock.start();
    auto viewer = std::make_unique<frmResults>();
    viewer->Load();
    viewer->show();
    double longest = double(clock.nsecsElapsed()) / 1e6;
    QTimer turn;
    turn.setTimerType(Qt::PreciseTimer);
    qint64 last = clock.nsecsElapsed();
    QObject::connect(&turn, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, double(now - last) / 1e6);
        last = now;
    });
    turn.start(0);
    while (!done(*viewer) && clock.elapsed() < untilMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    turn.stop();
    child<forms::ClickLabel>(*viewer, "imgSound")->click();
    return longest;
}

// Resident memory of this process, in kilobytes.
qint64 residentKb() {
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray all = status.readAll();
    const qsizetype at = all.indexOf("VmRSS:");
    return at < 0 ? -1
                  : all.mid(at + 6, all.indexOf('\n', at) - at - 6).trimmed().split(' ').first().toLongLong();
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The audio server lives in a runtime folder of this run alone.
    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    QApplication app(argc, argv);

    PrivateAudioServer server;
    if (const QString why = server.start(); !why.isEmpty()) {
        std::printf("speech skipped: %s\n", qPrintable(why));
        return 0;
    }
    const QString espeak = QStandardPaths::findExecutable(u"espeak-ng"_s);
    if (espeak.isEmpty()) {
        std::printf("speech skipped: espeak-ng is not installed, so no recording can be made\n");
        return 0;
    }

    benchwindows::QuietSeams seams;
    // The sound disc, pinned as drive E as the sample installation pins its own, with the joke's
    // recording spoken by espeak-ng.
    QTemporaryDir folder;
    const QString disc = folder.filePath(u"disc"_s);
    QDir().mkpath(disc + u"/wav"_s);
    QFile marker(disc + u"/xZOLTx.xyz"_s);
    if (marker.open(QIODevice::WriteOnly))
        marker.write("xZOLTx\r\n");
    marker.close();
    QDir().mkpath(folder.filePath(u"drives"_s));
    QFile::link(disc, folder.filePath(u"drives/e"_s));
    int code = -1;
    PrivateAudioServer::run(
        espeak, {u"-v"_s, u"el"_s, u"-w"_s, disc + u"/wav/joke.wav"_s, kTitle + u"\n\n"_s + kText}, &code);
    if (code != 0) {
        std::printf("speech skipped: espeak-ng could not record the joke\n");
        return 0;
    }
    platform::SystemDriveTable drives(QStringList{folder.path()}, QStringList{});
    platform::drives.install(&drives);
    const QString collection = folder.filePath(u"bench.xcm"_s);
    db::CollectionWriter::create(collection);
    app::AppState& s = app::appState();
    s.gDBPath = collection;
    s.gIdListMax = 200;
    s.gSoundOn = True16;
    s.gSoundDrive = u"E:"_s;
    s.gCurrentRow = 1;
    s.gCurrentId = 1;

    sound::wavePlayers.install(&sound::mediaWavePlayers()); // the program's recording player
    // A silent viewer first (no voice yet, no recording), so that the openings below find the
    // windows' own first-time work done but the sound's still to do, as in a reader's first opening.
    const auto never = [](frmResults&) { return false; };
    guiBlockMs(QString(), 1000, never);
    sound::EspeakVoice voice;
    sound::voice.install(&voice);
    // Until the first word is heard and marked.
    const double voiceBlock =
        guiBlockMs(QString(), 5000, [](frmResults& viewer) { return !viewer.spokenWord().isEmpty(); });
    const double recordingBlock = guiBlockMs(u"joke"_s, 1000, never);
    std::printf("voice gui_block_ms=%.1f recording_gui_block_ms=%.1f\n", voiceBlock, recordingBlock);
    SinkRecorder recorder;
    if (!recorder.error().isEmpty()) {
        std::printf("speech skipped: %s\n", qPrintable(recorder.error()));
        return 0;
    }

    std::vector<double> speech, wav;
    // The first round wakes up the media framework and the voice; it is not counted.
    for (int run = 0; run <= kRuns; ++run) {
        const auto reader = openStopped(QString());
        const double speechMs = firstSoundMs(recorder, *reader);
        child<forms::ClickLabel>(*reader, "imgSound")->click();
        const auto player = openStopped(u"joke"_s);
        const double wavMs = firstSoundMs(recorder, *player);
        child<forms::ClickLabel>(*player, "imgSound")->click();
        if (speechMs < 0 || wavMs < 0) {
            std::printf("speech skipped: nothing was heard (voice %.1f ms, recording %.1f ms)\n", speechMs,
                        wavMs);
            return 1;
        }
        std::printf("  run %d: voice %.1f ms, recording %.1f ms%s\n", run, speechMs, wavMs,
                    run == 0 ? " (warm-up)" : "");
        if (run > 0) {
            speech.push_back(speechMs);
            wav.push_back(wavMs);
        }
    }
    const double speechMedian = benchwindows::median(speech);
    const double wavMedian = benchwindows::median(wav);
    std::printf("speech first_sound_ms=%.1f wav_first_sound_ms=%.1f ratio=%.2f\n", speechMedian, wavMedian,
                speechMedian / wavMedian);

    QString longJoke;
    while (longJoke.toUtf8().size() < (1 << 20))
        longJoke += kText + u'\n';
    const auto reading = voice.newReading();
    const qint64 before = residentKb();
    qint64 peak = before;
    int words = 0;
    QObject::connect(reading.get(), &sound::VoiceReading::wordSpoken, [&] {
        ++words;
        peak = std::max(peak, residentKb());
    });
    reading->read(longJoke);
    QElapsedTimer reading10s;
    reading10s.start();
    while (words < 25 && reading10s.elapsed() < 60000) {
        QTest::qWait(20);
        peak = std::max(peak, residentKb());
    }
    reading->stop();
    std::printf("voice long_joke_growth_mb=%.1f (%d words heard)\n", double(peak - before) / 1024.0, words);
    sound::voice.install(nullptr);
    return 0;
}
