// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAudioDevice>
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

class QAudioSource;
class QIODevice;

// A private PulseAudio server for one test process: a null sink, and its monitor offered as a
// recording source, so that what a player plays can be heard. Only this server is ever used, never a
// desktop's own; it lives in the test's private XDG_RUNTIME_DIR.
class PrivateAudioServer {
public:
    static const QString sinkName;
    static const QString recorderName;

    ~PrivateAudioServer();
    // Starts the server; returns why it could not be started, or "" when it answers. Call it before
    // Qt Multimedia first looks at the audio devices.
    QString start();
    // Ends the server started by start(); also done on destruction.
    void stop();
    // The streams playing into the sink, one block of pactl's listing each.
    QStringList sinkInputs();
    // Waits up to timeoutMs for no stream to play into the sink; true when none does.
    bool waitForNoSinkInput(int timeoutMs);

    // Runs a program to its end (10 s at most); its standard output and error together.
    static QString run(const QString& program, const QStringList& args, int* exitCode = nullptr);

private:
    bool answers();

    QString m_pactl;
    qint64 m_pid = 0;
};

// Records the sink's monitor (44.1 kHz, stereo, 16-bit) while it exists.
class SinkRecorder {
public:
    SinkRecorder();
    ~SinkRecorder();
    // "" when recording; otherwise why not.
    QString error() const { return m_error; }
    // What was recorded since the last take.
    QByteArray take();

private:
    std::unique_ptr<QAudioSource> m_source;
    QIODevice* m_input = nullptr;
    QString m_error;
};

// The largest absolute value of 16-bit samples.
qint16 peakOf(const QByteArray& samples);
