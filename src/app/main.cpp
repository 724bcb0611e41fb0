#include "app/genDecls.h"
#include "platform/ui/DesktopSeams.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    platform::installDesktopSeams(QCoreApplication::applicationDirPath());
    if (!genDecls::Main())
        return 0;
    return app.exec();
}
