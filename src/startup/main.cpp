#include "app/AppState.h"
#include "platform/ProgramEnd.h"
#include "startup/DesktopSeams.h"
#include "startup/genDecls.h"

#include <QApplication>
#include <QIcon>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"velmora"_s);
    QApplication::setWindowIcon(QIcon(u":/velmora/icons/velmora.svg"_s));
    startup::installDesktopSeams(QCoreApplication::applicationDirPath());
    static platform::ProcessEnd processEnd;
    platform::setProgramEnd(&processEnd);
    appState().gProgramDir = QCoreApplication::applicationDirPath();
    try {
        if (!genDecls::Main())
            return 0;
    } catch (const genDecls::LoginWindowError&) {
        return 1; // the reader has been told why
    }
    return app.exec();
}
