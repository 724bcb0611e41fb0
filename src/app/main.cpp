/*
 * Creates the Qt application, names it and gives it its icon, installs the desktop services and
 * the process-end handler, and records the program directory for start-up. Returns 0 without
 * entering the event loop when start-up declines to show the main window.
 */
#include "app/AppState.h"
#include "app/genDecls.h"
#include "platform/ProgramEnd.h"
#include "platform/ui/DesktopSeams.h"

#include <QApplication>
#include <QIcon>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"velmora"_s);
    QApplication::setWindowIcon(QIcon(u":/velmora/icons/velmora.svg"_s));
    platform::installDesktopSeams(QCoreApplication::applicationDirPath());
    static platform::ProcessEnd processEnd;
    platform::setProgramEnd(&processEnd);
    appState().gProgramDir = QCoreApplication::applicationDirPath();
    if (!genDecls::Main())
        return 0;
    return app.exec();
}
