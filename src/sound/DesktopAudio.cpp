// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sound/DesktopAudio.h"

#include <QAudioSink>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QString>

using namespace Qt::Literals::StringLiterals;

namespace sound {

namespace {

// A value for a PulseAudio property list in its text form: quoted, without quotes of its own.
QString quoted(QString value) {
    value.remove(u'\'').remove(u'"').remove(u'\\');
    return u'\'' + value + u'\'';
}

} // namespace

QIODevice* startNamedSink(QAudioSink& sink) {
    // Qt 6.4 names its server connection "QtPulseAudio:<pid>" and offers no other way in; libpulse
    // reads PULSE_PROP_OVERRIDE when the connection is made, which the first start() does on this
    // thread. The variable is taken away at once, so that no program started later (the mail
    // program, a help browser) inherits the name.
    static bool named = false;
    if (named)
        return sink.start();
    named = true;
    const QString name = QCoreApplication::applicationName();
    QString icon = QGuiApplication::desktopFileName();
    if (icon.isEmpty())
        icon = name;
    const QByteArray before = qgetenv("PULSE_PROP_OVERRIDE");
    const bool hadBefore = qEnvironmentVariableIsSet("PULSE_PROP_OVERRIDE");
    qputenv("PULSE_PROP_OVERRIDE",
            (u"application.name="_s + quoted(name) + u" application.id="_s + quoted(icon) +
             u" application.icon_name="_s + quoted(icon) + u" media.role='music'"_s)
                .toUtf8());
    QIODevice* out = sink.start();
    if (hadBefore)
        qputenv("PULSE_PROP_OVERRIDE", before);
    else
        qunsetenv("PULSE_PROP_OVERRIDE");
    return out;
}

} // namespace sound
