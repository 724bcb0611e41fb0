#pragma once

// What the window benchmarks share: timing helpers and seams that never wait for a reader, so that a
// benchmark runs the real windows offscreen without a person at the keyboard.
#include "app/AppState.h"
#include "forms/shared/Form.h"
#include "forms/shared/FormsErrorWindow.h"
#include "forms/shared/ModalDisplay.h"
#include "platform/ErrorWindow.h"
#include "platform/MessageBoxes.h"
#include "sound/WavePlayer.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace benchwindows {

inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

inline double msSince(const QElapsedTimer& t) {
    return double(t.nsecsElapsed()) / 1e6;
}

// Windows and boxes are reported and closed at once; recordings play nowhere.
struct PrintingModal : forms::ModalDisplay {
    void showModal(Form& form) override {
        std::printf("  (window %s: %s %s)\n", qPrintable(form.objectName()), qPrintable(appState().gErrCode),
                    qPrintable(appState().gErrDescr));
        form.Unload();
    }
};
struct PrintingBoxes : platform::MessageBoxes {
    void show(const QString& text, const QString&, platform::MsgIcon) override {
        std::printf("  (message: %s)\n", qPrintable(text));
    }
};
struct SilentPlayer : WavePlayer {
    void open(const QString&) override {}
    void play() override {}
    void close() override {}
};

// Installs the seams above for as long as it lives.
struct QuietSeams {
    PrintingModal modal;
    PrintingBoxes boxes;
    forms::FormsErrorWindow errors;
    QuietSeams() {
        forms::setModal(&modal);
        platform::setMessageBoxes(&boxes);
        platform::setErrorWindow(&errors);
        setWavePlayerFactory([] { return std::make_unique<SilentPlayer>(); });
    }
};

} // namespace benchwindows
