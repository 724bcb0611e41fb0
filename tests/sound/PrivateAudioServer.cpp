// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PrivateAudioServer.h"

#include <QAudioSource>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMediaDevices>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <csignal>

using namespace Qt::Literals::StringLiterals;

// Runs a private pulseaudio daemon with a null sink and a source remapped from that sink's
// monitor, so tests can record what is played. start clears inherited server variables, stops any
// server already answering in the runtime folder, launches the daemon and polls pactl info until
// it answers. stop asks it to exit and falls back to SIGTERM with the pid read at start.
// SinkRecorder opens the remapped source through Qt as 44.1 kHz stereo 16-bit input, and peakOf
// gives the loudest absolute sample of what it took.
const QString PrivateAudioServer::sinkName = u"velmora_test"_s;
const QString PrivateAudioServer::recorderName = u"velmora_test_rec"_s;

PrivateAudioServer::~PrivateAudioServer() {
    stop();
}

// Waits up to ten seconds, then kills the process. The exit code is -1 after a crash or kill, and
// stdout and stderr are returned together for error messages.
QString PrivateAudioServer::run(const QString& program, const QStringList& args, int* exitCode) {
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

// A zero exit from pactl info is taken as a server answering on the current runtime path.
bool PrivateAudioServer::answers() {
    int code = -1;
    run(m_pactl, {u"info"_s}, &code);
    return code == 0;
}

QStringList PrivateAudioServer::sinkInputs() {
    const QString listing = run(m_pactl, {u"list"_s, u"sink-inputs"_s});
    // Each piece follows a "Sink Input #" header; pieces without a Driver: line are not counted as
    // streams.
    QStringList blocks = listing.split(u"Sink Input #"_s, Qt::SkipEmptyParts);
    blocks.removeIf([](const QString& b) { return !b.contains(u"Driver:"_s); });
    return blocks;
}

bool PrivateAudioServer::waitForNoSinkInput(int timeoutMs) {
    QElapsedTimer wait;
    wait.start();
    // Polls every 100 ms while the event loop runs. The check after the loop decides the result,
    // so streams still present at the timeout make it fail.
    while (!sinkInputs().isEmpty() && wait.elapsed() < timeoutMs)
        QTest::qWait(100);
    return sinkInputs().isEmpty();
}

QString PrivateAudioServer::start() {
    // With these unset, pactl and Qt look for the server in XDG_RUNTIME_DIR rather than one named
    // by the environment.
    for (const char* name :
         {"PULSE_SERVER", "PULSE_RUNTIME_PATH", "PULSE_SINK", "PULSE_SOURCE", "PIPEWIRE_REMOTE"})
        qunsetenv(name);
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString pulseaudio = QStandardPaths::findExecutable(u"pulseaudio"_s);
    m_pactl = QStandardPaths::findExecutable(u"pactl"_s);
    if (runtime.isEmpty() || !QFileInfo(runtime).isDir())
        return u"no private XDG_RUNTIME_DIR for an audio server"_s;
    if (pulseaudio.isEmpty() || m_pactl.isEmpty()) {
        m_pactl.clear();
        return u"pulseaudio or pactl is not installed: no audio server can be started"_s;
    }
    // A server left in this test's private runtime folder by an interrupted run is this test's own.
    if (answers())
        run(m_pactl, {u"exit"_s});
    // -D returns once the daemon is up, and an exit idle time of -1 keeps it alive with no
    // clients. The recorder source reads the null sink's monitor.
    const QString output =
        run(pulseaudio,
            {u"-D"_s, u"-n"_s, u"--exit-idle-time=-1"_s, u"--log-target=stderr"_s,
             u"--load=module-null-sink sink_name="_s + sinkName, u"--load=module-native-protocol-unix"_s,
             u"--load=module-remap-source master="_s + sinkName + u".monitor source_name="_s + recorderName});
    QElapsedTimer wait;
    wait.start();
    while (!answers() && wait.elapsed() < 5000)
        QTest::qWait(100);
    if (!answers())
        return u"the audio server could not be started: "_s + output.trimmed();
    QFile pid(runtime + u"/pulse/pid"_s);
    if (pid.open(QIODevice::ReadOnly))
        m_pid = pid.readAll().trimmed().toLongLong();
    return {};
}

void PrivateAudioServer::stop() {
    if (m_pactl.isEmpty() || !answers())
        return;
    run(m_pactl, {u"exit"_s});
    QElapsedTimer wait;
    wait.start();
    while (answers() && wait.elapsed() < 3000)
        QTest::qWait(100);
    // If exit has not taken effect within three seconds, the pid from the pid file is signalled. A
    // pid that failed to parse reads as 0 and is skipped.
    if (answers() && m_pid > 0)
        ::kill(pid_t(m_pid), SIGTERM);
    m_pactl.clear();
}

SinkRecorder::SinkRecorder() {
    QAudioDevice device;
    for (const QAudioDevice& d : QMediaDevices::audioInputs()) {
        // The source is matched by comparing Qt's device id with the source_name given at start.
        if (d.id() == PrivateAudioServer::recorderName.toUtf8())
            device = d;
    }
    if (device.isNull()) {
        m_error = u"the recorder of the test sink is not offered to Qt"_s;
        return;
    }
    QAudioFormat format;
    format.setSampleRate(44100);
    format.setChannelCount(2);
    format.setSampleFormat(QAudioFormat::Int16);
    m_source = std::make_unique<QAudioSource>(device, format);
    // In pull mode start returns the device that take drains; null means recording did not start.
    m_input = m_source->start();
    if (!m_input)
        m_error = u"the recorder of the test sink does not start"_s;
}

SinkRecorder::~SinkRecorder() {
    if (m_source)
        m_source->stop();
}

QByteArray SinkRecorder::take() {
    return m_input ? m_input->readAll() : QByteArray();
}

qint16 peakOf(const QByteArray& samples) {
    qint16 peak = 0;
    const auto* s = reinterpret_cast<const qint16*>(samples.constData());
    for (qsizetype i = 0; i < samples.size() / 2; ++i)
        peak = qMax<qint16>(peak, s[i] == -32768 ? qint16(32767) : qAbs(s[i]));
    return peak;
}
