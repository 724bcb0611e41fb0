// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the window benchmarks share: the timing helpers and seams that never wait for a reader, so
// that a benchmark runs the real windows offscreen without a person at the keyboard.
#include "BenchTiming.h"
#include "GreekJokes.h"
#include "app/AppState.h"
#include "forms/shared/Form.h"
#include "forms/shared/FormsErrorWindow.h"
#include "forms/shared/ModalDisplay.h"
#include "platform/ErrorWindow.h"
#include "platform/MessageBoxes.h"
#include "platform/ScreenReader.h"
#include "sound/Voice.h"
#include "sound/WavePlayer.h"

#include <QString>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace benchwindows {

// Windows and boxes are reported and closed at once; recordings play nowhere and no joke is read aloud.
struct PrintingModal : forms::ModalDisplay {
    void showModal(forms::Form& form) override {
        std::printf("  (window %s: %s %s)\n", qPrintable(form.objectName()),
                    qPrintable(app::appState().gErrCode), qPrintable(app::appState().gErrDescr));
        form.Unload();
    }
};
struct PrintingBoxes : platform::MessageBoxes {
    void show(const QString& text, const QString&, platform::MsgIcon) override {
        std::printf("  (message: %s)\n", qPrintable(text));
    }
};
struct SilentPlayer : sound::WavePlayer {
    void open(const QString&) override {}
    bool play() override { return true; }
    void close() override {}
};
struct NoVoice : sound::Voice {
    struct Silent : sound::VoiceReading {
        void read(const QString&) override {}
        void stop() override {}
    };
    bool available() override { return false; }
    std::unique_ptr<sound::VoiceReading> newReading() override { return std::make_unique<Silent>(); }
};

// The reader listens without a screen reader.
struct NoScreenReader : platform::ScreenReader {
    bool running() override { return false; }
};

// Installs the seams above for as long as it lives.
struct QuietSeams {
    PrintingModal modal;
    PrintingBoxes boxes;
    forms::FormsErrorWindow errors;
    NoVoice voice;
    NoScreenReader screenReader;
    sound::WavePlayerFactory silentPlayers = [] { return std::make_unique<SilentPlayer>(); };
    QuietSeams() {
        sound::voice.install(&voice);
        forms::modal.install(&modal);
        platform::messageBoxes.install(&boxes);
        platform::errorWindow.install(&errors);
        sound::wavePlayers.install(&silentPlayers);
        platform::screenReader.install(&screenReader);
    }
};

// The largest collection, written to a folder of its own and opened as the reader's collection with
// the sound on, as after a login.
struct LargeCollection {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("bench.xcm"));
    LargeCollection() {
        std::printf("Building %d jokes of %d characters...\n", benchjokes::kJokes, benchjokes::kTextLength);
        benchjokes::writeCollection(path);
        app::AppState& s = app::appState();
        s.gDBPath = path;
        s.gIdListMax = 200;
        s.gSoundOn = True16;
        s.gSoundDrive = QStringLiteral("E:");
    }
};

} // namespace benchwindows
