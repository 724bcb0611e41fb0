// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The word search as a reader with a screen reader meets it, on a real display: the desktop's modal
// display and its screen reader query, a small collection whose jokes have recordings, every other
// seam a test double. The search window opens first; when it closes the error window tells of a
// problem; when that closes the program prints how many recordings were played and quits.
#include "BrowseFixture.h"
#include "SoundDisc.h"
#include "app/ShowError.h"
#include "forms/search/frmSearch.h"
#include "forms/shared/ModalDisplay.h"
#include "forms/shared/openModal.h"
#include "platform/ScreenReader.h"
#include "startup/DesktopSeams.h"

#include <QApplication>
#include <QTimer>

#include <algorithm>
#include <cstdio>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"velmora-orca"_s);
    startup::speakGreek();

    // One joke in each category, so that the listing's order (by category) is known.
    BrowseFixture f({{1, u"Ο γάτος του δασκάλου"_s, u"Ζώα"_s,
                      u"Πορτοκαλής γάτος κοιμόταν πάνω στην έδρα.\nΟ δάσκαλος δίδαξε όρθιος."_s, u"j1"_s},
                     {2, u"Ο ψαράς"_s, u"Θάλασσα"_s,
                      u"Μελαγχολικός ψαράς είδε έναν γάτο να ψαρεύει καλύτερα."_s, u"j2"_s},
                     {3, u"Το τετράδιο"_s, u"Σχολείο"_s,
                      u"Κουρασμένη μαθήτρια ζωγράφισε έναν γάτο στο τετράδιο."_s, u"j3"_s}});
    SoundDisc disc(f.seams, {u"j1"_s, u"j2"_s, u"j3"_s});
    platform::Seam<forms::ModalDisplay>::Scoped modal{forms::modal, &startup::desktopModal()};
    platform::Seam<platform::ScreenReader>::Scoped reader{platform::screenReader,
                                                          &startup::desktopScreenReader()};

    QTimer::singleShot(0, &app, [&] {
        forms::openModal<frmSearch>();
        app::showError(u"3024"_s, u"Το αρχείο της συλλογής δεν ανοίγει"_s,
                       u"Ο δίσκος δεν είναι έτοιμος. Ελέγξτε τη μονάδα και ξαναδοκιμάστε."_s);
        const auto& commands = f.players.commands();
        const auto plays =
            std::count_if(commands.begin(), commands.end(),
                          [](const RecordingWavePlayers::Command& c) { return c.name == u"play"_s; });
        std::printf("plays %d\n", int(plays));
        std::fflush(stdout);
        QApplication::quit();
    });
    // Never outlives a client that forgot it.
    QTimer::singleShot(300 * 1000, &app, &QApplication::quit);
    return QApplication::exec();
}
