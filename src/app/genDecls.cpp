#include "app/genDecls.h"

#include "app/AppState.h"
#include "app/Settings.h"
#include "app/genRoutines.h"
#include "forms/login/frmLogin.h"
#include "forms/main/frmMain.h"
#include "forms/warning/frmErrorRes.h"
#include "platform/ModalDisplay.h"
#include "platform/ui/Form.h"
#include "platform/ui/openModal.h"

using namespace Qt::Literals::StringLiterals;

namespace genDecls {
namespace {

std::unique_ptr<Form> programLoginWindow() {
    return std::make_unique<frmLogin>();
}

LoginWindowFactory& loginFactory() {
    static LoginWindowFactory factory;
    return factory;
}

std::unique_ptr<Form> newLoginWindow() {
    return loginFactory() ? loginFactory()() : programLoginWindow();
}

// Shows login windows while the outcome is open and tries are left. A window closed from its frame
// changes nothing, so the next pass shows a fresh one.
void LoginLoop() {
    auto& s = appState();
    s.gLoginTries = 1;
    while (s.gLoginState == u"FALSE"_s && s.gLoginTries <= 3) {
        try {
            std::unique_ptr<Form> login = newLoginWindow();
            if (!login)
                return;
            login->Load();
            // A remembered login that holds unloads the window while it loads; it is never shown.
            if (!login->isUnloaded())
                platform::modal().showModal(*login);
        } catch (...) {
            // A window that cannot even be shown would fail the same way on every pass.
            return;
        }
    }
}

} // namespace

void setLoginWindowFactory(LoginWindowFactory factory) {
    loginFactory() = std::move(factory);
}

QString ScreenWarningText() {
    const QString crlf = u"\r\n"_s;
    return u" Η ανάλυση της οθόνης θα πρέπει να είναι τουλάχιστον"_s + crlf + crlf + u"\t\t"_s +
           u" 800 x 600 "_s + crlf + crlf + u"\t"_s + u" Αλλάξτε την από τις Ρυθμίσεις των Windows."_s +
           crlf + crlf +
           u" Κάντε κλικ στο \u039F\u039A για να συνεχίσετε ή στο Εξοδος (συστήνεται) για να βγείτε από την εφαρμογή. "_s;
}

bool Main() {
    auto& s = appState();
    const QString& dir = s.gProgramDir;

    s.gIniPath = dir + u"\\"_s + Settings::IniFileName.toString();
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
        platform::openModal<frmErrorRes>();
        if (s.gDialogResult == u"CANCEL"_s)
            return false;
    }

    // Configuration and login: a failing step is passed over and start-up goes on.
    if (genRoutines::CountIniLines(s.gIniPath) == False16) {
        s.gLoginState = u"OK"_s;
        try {
            genRoutines::WriteDefaultIniFile();
        } catch (const genRoutines::IniFileError&) {
            // A read-only program directory: the run goes on with the default database.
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
