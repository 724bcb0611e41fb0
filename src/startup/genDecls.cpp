// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "startup/genDecls.h"

#include "app/AppState.h"
#include "app/Settings.h"
#include "app/genRoutines.h"
#include "forms/login/frmLogin.h"
#include "forms/main/frmMain.h"
#include "forms/shared/Form.h"
#include "forms/shared/ModalDisplay.h"
#include "forms/shared/openModal.h"
#include "forms/warning/frmErrorRes.h"
#include "platform/MessageBoxes.h"

using namespace Qt::Literals::StringLiterals;

namespace genDecls {
namespace {

// A login window that cannot be made or shown would fail the same way on every pass: the reader is
// told, and the program ends with a failure status.
[[noreturn]] void LoginWindowFailed(const QString& why) {
    qCritical("velmora: the login window cannot be shown: %s", qUtf8Printable(why));
    platform::msgBox(u"Το παράθυρο σύνδεσης δεν μπορεί να εμφανιστεί.\n"_s + why, u"velmora"_s,
                     platform::MsgIcon::Critical);
    throw LoginWindowError(why);
}

// Shows login windows while the outcome is open and tries are left. A window closed from its frame
// changes nothing, so the next pass shows a fresh one.
void LoginLoop() {
    auto& s = app::appState();
    s.gLoginTries = 1;
    while (s.gLoginState == u"FALSE"_s && s.gLoginTries <= 3) {
        QString failure;
        try {
            std::unique_ptr<forms::Form> login = loginWindows()();
            if (!login) {
                failure = u"no window was made"_s;
            } else {
                login->Load();
                // A remembered login that holds unloads the window while it loads; it is never shown.
                if (!login->isUnloaded())
                    forms::modal().showModal(*login);
            }
        } catch (const std::exception& e) {
            failure = QString::fromLocal8Bit(e.what());
        } catch (...) {
            failure = u"an exception of unknown type"_s;
        }
        if (!failure.isEmpty())
            LoginWindowFailed(failure);
    }
}

} // namespace

LoginWindowError::LoginWindowError(const QString& why) : std::runtime_error(why.toStdString()) {}

constinit platform::Seam<LoginWindowFactory> loginWindows{"login window factory"};

LoginWindowFactory& programLoginWindows() {
    static LoginWindowFactory factory = [] { return std::make_unique<frmLogin>(); };
    return factory;
}

QString ScreenWarningText() {
    const QString crlf = u"\r\n"_s;
    return u" Η ανάλυση της οθόνης θα πρέπει να είναι τουλάχιστον"_s + crlf + crlf + u"\t\t"_s +
           u" 800 x 600 "_s + crlf + crlf + u"\t"_s +
           u" Αλλάξτε την από τις Ρυθμίσεις οθόνης της επιφάνειας εργασίας."_s + crlf + crlf +
           u" Κάντε κλικ στο \u039F\u039A για να συνεχίσετε ή στο Εξοδος (συστήνεται) για να βγείτε από την εφαρμογή. "_s;
}

bool Main() {
    auto& s = app::appState();
    const QString& dir = s.gProgramDir;
    const QString& settingsDir = s.gSettingsDir.isEmpty() ? dir : s.gSettingsDir;

    s.gIniPath = settingsDir + u"\\"_s + Settings::IniFileName.toString();
    s.gLoginState = u"FALSE"_s;
    s.gHelpFile = dir + u"\\"_s + Settings::HelpFileName.toString();
    s.gDBPath = dir + u"\\"_s + Settings::DBFileName.toString();
    s.gSoundOn = True16;
    s.gMarkerFile = u"xZOLTx.xyz"_s;
    s.gMarkerText = u"xZOLTx"_s;
    s.gIdListMax = 200;
    s.gIdList.fill(0);

    if (genRoutines::CheckScreenSize(800, 600) == False16) {
        s.gErrDescr = ScreenWarningText();
        forms::openModal<frmErrorRes>();
        if (s.gDialogResult == u"CANCEL"_s)
            return false;
    }

    // Configuration and login: a failing step is passed over and start-up goes on. Only a missing
    // file is a first run; one that is there but cannot be read asks for the login like any other.
    if (genRoutines::CountIniLines(s.gIniPath) == False16 && !genRoutines::iniFilePresent(s.gIniPath)) {
        s.gLoginState = u"OK"_s;
        try {
            genRoutines::WriteDefaultIniFile();
        } catch (const genRoutines::IniFileError& e) {
            // A read-only program directory: the run goes on with the default database.
            qWarning("velmora: %s", e.what());
        }
    } else {
        LoginLoop();
    }

    if (s.gLoginState != u"OK"_s)
        return false;

    auto* main = new frmMain;
    main->setAttribute(Qt::WA_DeleteOnClose);
    main->Show();
    return true;
}

} // namespace genDecls
