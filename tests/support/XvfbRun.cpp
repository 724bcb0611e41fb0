// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/XvfbRun.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

namespace xvfbRun {

// Both are needed: xvfb-run is the wrapper and Xvfb the server it launches.
bool available() {
    return !QStandardPaths::findExecutable(u"xvfb-run"_s).isEmpty() &&
           !QStandardPaths::findExecutable(u"Xvfb"_s).isEmpty();
}

void start(QProcess& child, const QString& program, const QStringList& arguments, QSize screen) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM=xcb makes the child use X11. DISPLAY and WAYLAND_DISPLAY are removed so that
    // the child cannot reach the desktop the tests were started from; xvfb-run sets DISPLAY to its
    // own server.
    environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    environment.remove(u"DISPLAY"_s);
    environment.remove(u"WAYLAND_DISPLAY"_s);
    child.setProcessEnvironment(environment);
    // For 1024x768 this gives "-screen 0 1024x768x24 -nolisten tcp": a 24-bit screen and no TCP
    // listening. The -s before it hands the text to Xvfb.
    const QString screenArgs = u"-screen 0 %1x%2x24 -nolisten tcp"_s.arg(screen.width()).arg(screen.height());
    child.start(QStandardPaths::findExecutable(u"xvfb-run"_s),
                QStringList{u"-a"_s, u"-s"_s, screenArgs, program} + arguments);
}

} // namespace xvfbRun
