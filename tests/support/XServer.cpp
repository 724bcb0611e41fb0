// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/XServer.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

namespace xServer {

Rerun rerunCurrentTest(QSize screen) {
    Rerun result;
    const QString xvfbRun = QStandardPaths::findExecutable(u"xvfb-run"_s);
    if (xvfbRun.isEmpty() || QStandardPaths::findExecutable(u"Xvfb"_s).isEmpty()) {
        result.output = u"xvfb-run or Xvfb is missing (Debian package xvfb)"_s;
        return result;
    }
    QString function = QString::fromLatin1(QTest::currentTestFunction());
    if (const char* tag = QTest::currentDataTag())
        function += u':' + QString::fromUtf8(tag);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    environment.remove(u"DISPLAY"_s);
    environment.remove(u"WAYLAND_DISPLAY"_s);
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // -a: the first free display number, so that tests running side by side do not meet.
    const QString screenArgs = u"-screen 0 %1x%2x24 -nolisten tcp"_s.arg(screen.width()).arg(screen.height());
    child.start(xvfbRun, {u"-a"_s, u"-s"_s, screenArgs, QCoreApplication::applicationFilePath(), function});
    return childRerun::awaitChild(child, u"the run on the X server"_s);
}

} // namespace xServer
