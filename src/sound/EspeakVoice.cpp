// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sound/EspeakVoice.h"

#include "sound/DesktopAudio.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QByteArray>
#include <QElapsedTimer>
#include <QMediaDevices>
#include <QTimer>
#include <QtDebug>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

using namespace Qt::Literals::StringLiterals;

namespace sound {

namespace {

// A word as espeak-ng reports it: when it is heard (ms from the start of the samples) and where it
// lies in the text, counted in characters.
struct TimedWord {
    qint64 ms;
    qsizetype start;
    qsizetype length;
};

constexpr int kChunkMs = 50;       // samples handed over at a time by the synthesiser
constexpr int kSinkBufferMs = 250; // what the audio sink holds ahead of the ear
constexpr int kTickMs = 10;        // how often a reading feeds its sink and follows the words
constexpr int kLateEndMs = 1000;   // a sink that stops reporting progress is taken as done this late
constexpr int kSilencePeak = 256;  // a probe whose loudest sample stays under this is silence
// What the synthesiser may make ahead of the ear: a few seconds, so that a reading takes the same
// memory whatever the joke's length, and the sink never runs dry (espeak-ng is many times faster).
constexpr int kAheadMs = 4000;

QString statusText(espeak_ng_STATUS status) {
    char text[512] = {};
    espeak_ng_GetStatusCodeMessage(status, text, sizeof text);
    return QString::fromUtf8(text).trimmed();
}

} // namespace

// What the synthesiser hands one reading: the samples and the words, taken by the reading's thread.
// The synthesiser waits while the samples not yet taken reach the budget.
struct SpeechFeed {
    std::mutex mutex;
    std::condition_variable room; // samples were taken, or the feed was cancelled
    QByteArray samples;           // 16-bit mono, not yet taken
    std::vector<TimedWord> words;
    qsizetype budget = 0; // bytes of samples the synthesiser may hold ahead; 0: no bound (the probe)
    bool done = false;
    std::atomic<bool> cancelled{false};

    void cancel() {
        {
            std::lock_guard lock(mutex);
            cancelled = true;
        }
        room.notify_all();
    }
};

// espeak-ng on a thread of its own: every call into the library happens there, one text at a time.
class SpeechEngine {
public:
    SpeechEngine() {
        m_thread = std::thread([this] { run(); });
    }

    // espeak-ng is not ended: it cannot be started again in the same process.
    ~SpeechEngine() {
        {
            std::lock_guard lock(m_mutex);
            m_quit = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }

    // The first call has the worker load espeak-ng's data from dataPath (empty: its own folder) and the
    // Greek voice, and speak one word into nowhere; later calls change nothing. Never waits.
    void startProbe(const QString& dataPath) {
        if (m_probeAsked.exchange(true))
            return;
        post([this, path = dataPath.toLocal8Bit()] {
            QString problem = probeHere(path);
            std::lock_guard lock(m_mutex);
            m_problem = std::move(problem);
        });
    }

    // What the probe found: "" when the voice can be heard, why not otherwise; nothing while the
    // worker is still at it.
    std::optional<QString> problem() const {
        std::lock_guard lock(m_mutex);
        return m_problem;
    }

    // Samples per second once the probe found the voice usable; 0 before and otherwise.
    int sampleRate() const { return m_sampleRate.load(); }

    // Synthesises text (UTF-8) into feed, after what was asked before; a cancelled feed ends early.
    void synthesize(QByteArray text, std::shared_ptr<SpeechFeed> feed) {
        post([this, text = std::move(text), feed = std::move(feed)] {
            if (m_ready && !feed->cancelled) {
                t_feed = feed.get();
                espeak_ng_Synthesize(text.constData(), std::size_t(text.size()) + 1, 0, POS_CHARACTER, 0,
                                     espeakCHARS_UTF8, nullptr, nullptr);
                t_feed = nullptr;
            }
            std::lock_guard lock(feed->mutex);
            feed->done = true;
        });
    }

private:
    void post(std::function<void()> job) {
        {
            std::lock_guard lock(m_mutex);
            m_jobs.push_back(std::move(job));
        }
        m_wake.notify_one();
    }

    void run() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [this] { return m_quit || !m_jobs.empty(); });
                if (m_jobs.empty())
                    return;
                job = std::move(m_jobs.front());
                m_jobs.pop_front();
            }
            job();
        }
    }

    QString probeHere(const QByteArray& dataPath) {
        espeak_ng_InitializePath(dataPath.isEmpty() ? nullptr : dataPath.constData());
        espeak_ng_ERROR_CONTEXT context = nullptr;
        espeak_ng_STATUS status = espeak_ng_Initialize(&context);
        espeak_ng_ClearErrorContext(&context);
        if (status != ENS_OK) {
            const char* folder = nullptr;
            espeak_Info(&folder);
            return u"cannot load espeak-ng data from %1: %2"_s.arg(QString::fromLocal8Bit(folder),
                                                                   statusText(status));
        }
        status = espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, kChunkMs, nullptr);
        if (status != ENS_OK)
            return u"espeak-ng gives no samples: "_s + statusText(status);
        const int rate = espeak_ng_GetSampleRate();
        espeak_SetSynthCallback(&SpeechEngine::onSamples);
        status = espeak_ng_SetVoiceByName("el");
        if (status != ENS_OK)
            return u"espeak-ng has no voice el: "_s + statusText(status);
        // espeak-ng's voice files name their languages; a voice el that is not Greek is not used.
        const espeak_VOICE* voice = espeak_GetCurrentVoice();
        if (!voice || !voice->languages || std::strcmp(voice->languages + 1, "el") != 0)
            return u"espeak-ng's voice el is not Greek"_s;
        SpeechFeed probe;
        t_feed = &probe;
        static const char word[] = "ναι";
        status =
            espeak_ng_Synthesize(word, sizeof word, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
        t_feed = nullptr;
        const auto* samples = reinterpret_cast<const qint16*>(probe.samples.constData());
        int peak = 0;
        for (qsizetype i = 0; i < probe.samples.size() / 2; ++i)
            peak = std::max(peak, std::abs(int(samples[i])));
        if (status != ENS_OK || peak < kSilencePeak)
            return u"espeak-ng's voice el is silent"_s;
        m_ready = true;
        m_sampleRate = rate;
        return {};
    }

    static int onSamples(short* samples, int count, espeak_EVENT* events) {
        SpeechFeed* feed = t_feed;
        if (!feed || feed->cancelled)
            return 1; // ends the synthesis
        std::unique_lock lock(feed->mutex);
        // Synthesis goes on only as fast as the reading plays.
        feed->room.wait(lock, [feed] {
            return feed->cancelled || feed->budget <= 0 || feed->samples.size() < feed->budget;
        });
        if (feed->cancelled)
            return 1;
        if (samples && count > 0)
            feed->samples.append(reinterpret_cast<const char*>(samples), qsizetype(count) * 2);
        for (const espeak_EVENT* e = events; e && e->type != espeakEVENT_LIST_TERMINATED; ++e)
            if (e->type == espeakEVENT_WORD && e->text_position > 0 && e->length > 0)
                feed->words.push_back({e->audio_position, e->text_position - 1, e->length});
        return 0;
    }

    static thread_local SpeechFeed* t_feed; // the feed the worker fills now

    std::thread m_thread;
    mutable std::mutex m_mutex; // guards the jobs, m_quit and m_problem
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    bool m_quit = false;
    std::optional<QString> m_problem;
    std::atomic<bool> m_probeAsked{false};
    // Touched by the worker only.
    bool m_ready = false;
    std::atomic<int> m_sampleRate{0};
};

thread_local SpeechFeed* SpeechEngine::t_feed = nullptr;

namespace {
// espeak-ng holds one state per process, and so does its engine.
std::shared_ptr<SpeechEngine> sharedEngine() {
    static const std::shared_ptr<SpeechEngine> engine = std::make_shared<SpeechEngine>();
    return engine;
}
} // namespace

// The voice's answer as the windows see it, taken on the GUI thread: the probe's, and an audio output
// to hear it on. Decided once; why the voice cannot be heard is written once.
class VoiceVerdict {
public:
    explicit VoiceVerdict(std::shared_ptr<SpeechEngine> engine) : m_engine(std::move(engine)) {}

    // "" when the voice can be heard, why not otherwise; nothing while the probe runs.
    std::optional<QString> problem() {
        if (m_problem)
            return m_problem;
        std::optional<QString> found = m_engine->problem();
        if (!found)
            return found;
        if (found->isEmpty() && QMediaDevices::defaultAudioOutput().isNull())
            found = u"no audio output"_s;
        if (!found->isEmpty())
            qWarning("velmora: no Greek voice: %s", qUtf8Printable(*found));
        m_problem = found;
        return m_problem;
    }

private:
    std::shared_ptr<SpeechEngine> m_engine;
    std::optional<QString> m_problem;
};

QString speakableText(const QString& text) {
    // espeak-ng takes U+0001 as the start of a command (speed, volume, pitch) and other control
    // characters are nothing to read: each becomes a blank, so that the words keep their positions.
    // Line breaks stay, as they are the pauses between paragraphs; SSML and phoneme brackets are
    // read as text because the synthesis is asked for neither.
    QString speakable = text;
    for (QChar& c : speakable) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != u'\n') || (u >= 0x7f && u < 0xa0))
            c = u' ';
    }
    return speakable;
}

namespace {

// One window's reading: feeds the synthesiser's samples into an audio sink as they come and says
// which word is heard, from the sink's progress.
class EspeakReading : public VoiceReading {
public:
    EspeakReading(std::shared_ptr<SpeechEngine> engine, std::shared_ptr<VoiceVerdict> verdict)
        : m_engine(std::move(engine)), m_verdict(std::move(verdict)) {
        m_tick.setTimerType(Qt::PreciseTimer);
        m_tick.setInterval(kTickMs);
        QObject::connect(&m_tick, &QTimer::timeout, this, [this] { tick(); });
    }

    ~EspeakReading() override {
        m_tick.stop();
        if (m_feed)
            m_feed->cancel();
        if (m_sink) {
            // Qt's sink runs the event loop as it ends; a window that is being destroyed with its
            // reading must not be painted meanwhile, so the sink ends later, from the event loop.
            if (m_out)
                m_sink->reset();
            m_sink.release()->deleteLater();
        }
    }

    void read(const QString& text) override {
        stop();
        // While the voice's worker still checks it, the text waits here; the window does not.
        const std::optional<QString> problem = m_verdict->problem();
        if (!problem) {
            m_waiting = text;
            m_tick.start();
            return;
        }
        if (problem->isEmpty())
            begin(text);
    }

    void stop() override {
        m_tick.stop();
        m_waiting.reset();
        if (m_feed) {
            m_feed->cancel();
            m_feed.reset();
        }
        if (m_out) {
            m_sink->reset();
            m_sink->stop();
        }
        m_out = nullptr;
        m_pending.clear();
        m_pendingAt = 0;
        m_words.clear();
        m_utf16At.clear();
        m_written = 0;
        m_synthesised = false;
        m_started.invalidate();
    }

private:
    void begin(const QString& text) {
        const int rate = m_engine->sampleRate();
        // espeak-ng counts characters; the window counts UTF-16 units. Only a text with characters
        // outside the BMP needs a table (kept small otherwise: a joke may be megabytes long).
        if (std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isHighSurrogate(); })) {
            for (qsizetype i = 0; i < text.size(); ++i) {
                m_utf16At.push_back(i);
                if (text.at(i).isHighSurrogate() && i + 1 < text.size())
                    ++i;
            }
        }
        m_length = text.size();
        m_bytesPerSecond = qint64(rate) * 2;
        m_feed = std::make_shared<SpeechFeed>();
        m_feed->budget = qsizetype(m_bytesPerSecond * kAheadMs / 1000);
        m_engine->synthesize(speakableText(text).toUtf8(), m_feed);
        // The sink opens while the first words are made.
        QAudioFormat format;
        format.setSampleRate(rate);
        format.setChannelCount(1);
        format.setSampleFormat(QAudioFormat::Int16);
        // One sink for the reading's life: opened again for each text, never made anew.
        if (!m_sink) {
            m_sink = std::make_unique<QAudioSink>(QMediaDevices::defaultAudioOutput(), format);
            m_sink->setBufferSize(int(m_bytesPerSecond * kSinkBufferMs / 1000) & ~1);
        }
        m_out = startNamedSink(*m_sink);
        m_heardBefore = m_sink->processedUSecs();
        m_tick.start();
    }

    void tick() {
        if (m_waiting) {
            const std::optional<QString> problem = m_verdict->problem();
            if (!problem)
                return;
            const QString text = *m_waiting;
            m_waiting.reset();
            if (problem->isEmpty()) {
                begin(text);
            } else {
                // Nothing will be heard: the reading is over before it began.
                m_tick.stop();
                emit finished();
            }
            return;
        }
        if (!m_out) {
            // The sink did not start (the audio server went away): nothing is heard.
            stop();
            emit finished();
            return;
        }
        // The feed's samples are taken once those taken before are in the sink, so that the
        // synthesiser stays within its budget of what the ear has not yet heard.
        if (m_pendingAt == m_pending.size()) {
            {
                std::lock_guard lock(m_feed->mutex);
                m_pending = std::exchange(m_feed->samples, QByteArray());
                m_pendingAt = 0;
                m_words.insert(m_words.end(), m_feed->words.begin(), m_feed->words.end());
                m_feed->words.clear();
                m_synthesised = m_feed->done;
            }
            m_feed->room.notify_all();
        }
        const qsizetype free = std::min<qsizetype>(m_sink->bytesFree(), m_pending.size() - m_pendingAt);
        if (free > 0) {
            const qint64 written = m_out->write(m_pending.constData() + m_pendingAt, free & ~qsizetype(1));
            if (written > 0) {
                m_pendingAt += written;
                m_written += written;
                if (!m_started.isValid())
                    m_started.start();
            }
        }
        if (!m_started.isValid())
            return;
        const qint64 heardMs = (m_sink->processedUSecs() - m_heardBefore) / 1000;
        const qint64 totalMs = m_written * 1000 / m_bytesPerSecond;
        announceWords(heardMs);
        if (!m_out)
            return;
        if (m_synthesised && m_pending.size() == m_pendingAt &&
            (heardMs >= totalMs || m_started.elapsed() > totalMs + kLateEndMs)) {
            announceWords(totalMs);
            if (!m_out)
                return;
            stop();
            emit finished();
        }
    }

    // The UTF-16 position of espeak-ng's character c.
    qsizetype utf16At(qsizetype c) const {
        if (m_utf16At.empty())
            return std::clamp<qsizetype>(c, 0, m_length);
        if (c < 0 || c >= qsizetype(m_utf16At.size()))
            return c < 0 ? 0 : m_length;
        return m_utf16At[std::size_t(c)];
    }

    void announceWords(qint64 heardMs) {
        // A stop from a receiver ends the announcements.
        while (m_out && !m_words.empty() && m_words.front().ms <= heardMs) {
            const TimedWord w = m_words.front();
            m_words.pop_front();
            const qsizetype start = utf16At(w.start);
            emit wordSpoken(start, utf16At(w.start + w.length) - start);
        }
    }

    std::shared_ptr<SpeechEngine> m_engine;
    std::shared_ptr<VoiceVerdict> m_verdict;
    std::shared_ptr<SpeechFeed> m_feed;
    std::unique_ptr<QAudioSink> m_sink;
    QIODevice* m_out = nullptr; // the sink's own device, fed by the ticks; null when nothing is read
    QTimer m_tick;
    std::optional<QString> m_waiting; // the text to read once the voice has been checked
    QByteArray m_pending;             // samples taken from the feed, from m_pendingAt on not yet in the sink
    qsizetype m_pendingAt = 0;
    std::deque<TimedWord> m_words;    // taken from the feed, not yet heard
    std::vector<qsizetype> m_utf16At; // the UTF-16 position of each character; empty: the same
    qsizetype m_length = 0;           // of the text, in UTF-16 units
    qint64 m_bytesPerSecond = 0;
    qint64 m_written = 0;
    qint64 m_heardBefore = 0; // what the sink had played before this text, in microseconds
    bool m_synthesised = false;
    QElapsedTimer m_started; // since the first samples went to the sink
};

} // namespace

EspeakVoice::EspeakVoice(const QString& dataPath)
    : m_engine(sharedEngine()), m_verdict(std::make_shared<VoiceVerdict>(m_engine)) {
    // The check starts at once on the voice's worker, so that it is over when a joke opens.
    m_engine->startProbe(dataPath);
}

EspeakVoice::~EspeakVoice() = default;

bool EspeakVoice::available() {
    const std::optional<QString> problem = m_verdict->problem();
    return !problem || problem->isEmpty();
}

QString EspeakVoice::problem() const {
    return m_verdict->problem().value_or(QString());
}

std::unique_ptr<VoiceReading> EspeakVoice::newReading() {
    return std::make_unique<EspeakReading>(m_engine, m_verdict);
}

} // namespace sound
