// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/AppState.h"
#include "app/ProgramFolders.h"
#include "platform/VersionText.h"
#include "startup/DesktopSeams.h"
#include "startup/QtCatalogue.h"
#include "startup/genDecls.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QIcon>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

void describeOptions(QCommandLineParser& parser) {
    parser.setApplicationDescription(
        u"A reader for a collection of Greek jokes: browse them by category, find them by a word, read "
        "them one by one, hear them read aloud from the sound disc, print them and send them by e-mail.\n"
        "\n"
        "The folder of the executable is the program directory when it holds the collection "
        "(qvvvbts.xcm) or velmora.ini. Otherwise the collection and help pages are read from the "
        "installed data folder, and velmora.ini, drives/ and velmora-mail.ini are kept in "
        "$XDG_CONFIG_HOME/velmora (~/.config/velmora).\n"
        "\n"
        "The first start writes velmora.ini (in the program directory or that configuration folder) with the "
        "default login remembered (user ZOLT), so "
        "later starts open the reader without the login window; empty its third line to be asked again. "
        "Drive letters are folders: entries c, e, ... of drives/ first, then the mounted discs from D: on, "
        "removable ones first, so a disc the desktop mounts under /media/$USER is found without a pin. "
        "Jokes are mailed through /usr/sbin/sendmail, or the SMTP server named in velmora-mail.ini, or "
        "else handed to the desktop's mail program as a mailto: request."_s);
    parser.addHelpOption();
    parser.addVersionOption();
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication::setApplicationName(u"velmora"_s);
    QCoreApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));
    {
        // --help and --version are answered before the window system is reached, so they work from a
        // text console. Options not known here may be the window system's own; they are checked below.
        QCoreApplication console(argc, argv);
        QCommandLineParser parser;
        describeOptions(parser);
        parser.parse(QCoreApplication::arguments());
        if (parser.isSet(u"help"_s))
            parser.showHelp(0);
        if (parser.isSet(u"version"_s)) {
            const QByteArray text = platform::versionText(QCoreApplication::applicationName(),
                                                          QCoreApplication::applicationVersion())
                                        .toUtf8();
            std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
            return 0;
        }
    }

    QApplication app(argc, argv);
    if (!startup::installQtCatalogue())
        qWarning("velmora: the Greek catalogue of the print and file dialogs is missing");
    QCommandLineParser parser;
    describeOptions(parser);
    parser.process(app);
    // On Wayland the compositor matches the window to the menu entry by this name; on X11 by the
    // application name, which the menu entry's StartupWMClass repeats.
    QGuiApplication::setDesktopFileName(QStringLiteral(VELMORA_APP_ID));
    QApplication::setWindowIcon(QIcon(u":/velmora/icons/velmora.svg"_s));
    startup::speakGreek();

    const app::ProgramFolders folders = app::systemProgramFolders(QCoreApplication::applicationDirPath());
    // An installed program keeps the user's files in a folder of their own, made at the first run.
    if (!folders.portable && !QDir().mkpath(folders.settingsDir))
        qWarning("velmora: cannot create %s", qUtf8Printable(folders.settingsDir));
    startup::installDesktopSeams(folders.programDir, folders.settingsDir);
    app::appState().gProgramDir = folders.programDir;
    app::appState().gSettingsDir = folders.settingsDir;
    try {
        if (!genDecls::Main())
            return 0;
    } catch (const genDecls::LoginWindowError&) {
        return 1; // the reader has been told why
    }
    return app.exec();
}
