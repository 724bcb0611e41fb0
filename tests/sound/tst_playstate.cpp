// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A window's playing flag as the sound code keeps it: every change signalled once, set when a sound
// starts that can be heard, cleared by a stop and by the end of a reading, never by a recording's end.
#include "platform/Bool16.h"
#include "sound/PlayState.h"
#include "sound/Voice.h"
#include "sound/WavePlayer.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

struct Player : sound::WavePlayer {
    bool heard = true;
    QStringList log;
    void open(const QString& path) override { log << u"open "_s + path; }
    bool play() override {
        log << u"play"_s;
        return heard;
    }
    void close() override { log << u"close"_s; }
};

struct Reading : sound::VoiceReading {
    QStringList log;
    void read(const QString& text) override { log << u"read "_s + text; }
    void stop() override { log << u"stop"_s; }
};

} // namespace

class TestPlayState : public QObject {
    Q_OBJECT
private slots:
    void flagAssignmentsSignalChanges();
    void toggleStartsAndStops_data();
    void toggleStartsAndStops();
    void readingEndClearsTheFlag();
};

void TestPlayState::flagAssignmentsSignalChanges() {
    sound::PlayState state;
    QSignalSpy changes(&state, &sound::PlayState::changed);
    QCOMPARE(qint16(state), False16);
    state = True16;
    state = True16; // no change, no signal
    QCOMPARE(qint16(state), True16);
    state = qint16(1); // only True16 is true, as the windows compare it
    QCOMPARE(qint16(state), False16);
    QCOMPARE(changes.size(), 2);
    QCOMPARE(changes[0][0].toBool(), true);
    QCOMPARE(changes[1][0].toBool(), false);
}

void TestPlayState::toggleStartsAndStops_data() {
    QTest::addColumn<bool>("voice");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("heard");
    QTest::addColumn<QStringList>("played");
    QTest::addColumn<QStringList>("read");
    QTest::addColumn<bool>("playing");
    QTest::newRow("a recording") << false << u"/disc/wav/j1.wav"_s << true
                                 << QStringList{u"open /disc/wav/j1.wav"_s, u"play"_s} << QStringList{}
                                 << true;
    QTest::newRow("a recording with no audio output")
        << false << u"/disc/wav/j1.wav"_s << false << QStringList{u"open /disc/wav/j1.wav"_s, u"play"_s}
        << QStringList{} << false;
    // As the original: a name that leads nowhere plays nothing, but the flag is set.
    QTest::newRow("no path") << false << QString() << true << QStringList{} << QStringList{} << true;
    QTest::newRow("the voice") << true << QString() << true << QStringList{} << QStringList{u"read words"_s}
                               << true;
}

void TestPlayState::toggleStartsAndStops() {
    QFETCH(bool, voice);
    QFETCH(QString, path);
    QFETCH(bool, heard);
    QFETCH(QStringList, played);
    QFETCH(QStringList, read);
    QFETCH(bool, playing);
    Player player;
    player.heard = heard;
    Reading reading;
    sound::PlayState state;
    state.toggle(player, reading, voice, path, [] { return u"words"_s; });
    QCOMPARE(player.log, played);
    QCOMPARE(reading.log, read);
    QCOMPARE(state.playing(), playing);
    if (!playing)
        return;
    // Pressed again: both stop, whichever played.
    player.log.clear();
    reading.log.clear();
    state.toggle(player, reading, voice, path, [] { return u"words"_s; });
    QCOMPARE(player.log, QStringList{u"close"_s});
    QCOMPARE(reading.log, QStringList{u"stop"_s});
    QVERIFY(!state.playing());
}

void TestPlayState::readingEndClearsTheFlag() {
    Player player;
    Reading reading;
    sound::PlayState state;
    state.follow(reading);
    state.toggle(player, reading, true, QString(), [] { return u"words"_s; });
    QVERIFY(state.playing());
    QSignalSpy changes(&state, &sound::PlayState::changed);
    emit reading.finished();
    QVERIFY(!state.playing());
    QCOMPARE(changes.size(), 1);
    // The next press reads again.
    state.toggle(player, reading, true, QString(), [] { return u"words"_s; });
    QVERIFY(state.playing());
    QCOMPARE(reading.log, (QStringList{u"read words"_s, u"read words"_s}));
}

QTEST_MAIN(TestPlayState)
#include "tst_playstate.moc"
