// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/AppState.h"
#include "app/genSounds.h"
#include "platform/DriveTable.h"
#include "support/Files.h"
#include "support/MemoryBound.h"
#include "support/RecordingWavePlayers.h"
#include "support/TestSeams.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

// Disc discovery on real folders, the marker check, recording paths and the commands given to a player.
class TestGenSounds : public QObject {
    Q_OBJECT
private slots:
    void findsDisc_data();
    void findsDisc();
    void findsDiscPinnedInProgramDrives();
    void markerLines_data();
    void markerLines();
    void markerThatIsNoFileDoesNotMatch();
    void unreadableMarkerDoesNotMatch();
    void hugeOrEndlessMarkerFiles_data();
    void hugeOrEndlessMarkerFiles();
    void jokeWavePath_data();
    void jokeWavePath();
    void introWavePath();
    void playAndStopCommands();
    void playOnMissingDriveStillIgnoresFailure();
    void soundsNotFoundNotice();
};

// Sets the marker file name and the text it must hold in the shared app state. The disc tests call
// this before FindSoundDisc, so the search looks for the same marker the tests write.
static void useMarkerNames() {
    app::appState().gMarkerFile = u"xZOLTx.xyz"_s;
    app::appState().gMarkerText = u"xZOLTx"_s;
}

// Each row: the drives to create as "letter=marker content" ("-" = a drive without a marker file).
void TestGenSounds::findsDisc_data() {
    // The expected column is the value FindSoundDisc leaves in gSoundDrive, such as "E:", or an
    // empty QString when no drive has a matching marker.
    QTest::addColumn<QStringList>("drives");
    QTest::addColumn<QString>("expected");
    QTest::newRow("disc on E, nothing on C and D")
        << QStringList{u"C=-"_s, u"D=-"_s, u"E=xZOLTx"_s} << u"E:"_s;
    // G is set up before F, yet F wins. Drives are tried in letter order, not in the order their
    // folders were made.
    QTest::newRow("two discs, earlier letter wins") << QStringList{u"G=xZOLTx"_s, u"F=xZOLTx"_s} << u"F:"_s;
    QTest::newRow("A is tried too") << QStringList{u"A=xZOLTx"_s, u"E=xZOLTx"_s} << u"A:"_s;
    QTest::newRow("Z is tried too") << QStringList{u"Z=xZOLTx"_s} << u"Z:"_s;
    // D's line has another word before the marker, so it is passed over. H's second line matches
    // even in lower case and padded with blanks, so only case and surrounding spaces are ignored.
    QTest::newRow("wrong marker is passed over")
        << QStringList{u"D=the xZOLTx"_s, u"H=readme\r\n  xzoltx \r\n"_s} << u"H:"_s;
    QTest::newRow("no disc") << QStringList{u"C=-"_s, u"E=nothing here"_s} << QString();
    QTest::newRow("no drives at all") << QStringList{} << QString();
}

// Builds one folder per spec under a temporary root and maps its letter to that folder in the
// seams' drive table. FindSoundDisc must then leave "X:" for the first letter whose marker
// matches.
void TestGenSounds::findsDisc() {
    QFETCH(QStringList, drives);
    QFETCH(QString, expected);
    TestSeams seams;
    useMarkerNames();
    // The stale "Q:" proves the search overwrites gSoundDrive, with an empty string too when
    // nothing is found.
    app::appState().gSoundDrive = u"Q:"_s; // a stale value is replaced
    QTemporaryDir root;
    for (const QString& spec : drives) {
        // For "E=xZOLTx", letter is 'E' and mid(2) is "xZOLTx", which is written as the marker.
        // "C=-" makes folder C with no marker file.
        const QChar letter = spec.at(0);
        const QString folder = root.path() + u'/' + letter;
        QVERIFY(QDir().mkpath(folder));
        if (spec.mid(2) != u"-"_s)
            writeBytes(folder + u"/xZOLTx.xyz"_s, spec.mid(2).toUtf8());
        seams.drives.roots[letter] = folder;
    }
    genSounds::FindSoundDisc();
    QCOMPARE(app::appState().gSoundDrive, expected);
}

// Uses the real drive table rather than the seams' one. The link named "e" in the program's
// drives/ folder pins letter E to the disc folder. The upper-case marker name on disc shows that
// the file name is matched without regard to case.
void TestGenSounds::findsDiscPinnedInProgramDrives() {
    TestSeams seams;
    useMarkerNames();
    QTemporaryDir disc;
    // Written in upper case, as a CD might be; the marker after another line.
    writeBytes(disc.path() + u"/XZOLTX.XYZ"_s, "ZOLT\r\nxZOLTx\r\n");
    QVERIFY(QDir().mkpath(seams.dir() + u"/drives"_s));
    QVERIFY(QFile::link(disc.path(), seams.dir() + u"/drives/e"_s));
    platform::SystemDriveTable table({seams.dir()}, QStringList{});
    platform::drives.install(&table);
    genSounds::FindSoundDisc();
    QCOMPARE(app::appState().gSoundDrive, u"E:"_s);
}

void TestGenSounds::markerLines_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("matches");
    // Each row is the raw content of the marker file and whether FileHasMarker accepts "xZOLTx" in
    // it.
    QTest::newRow("exact") << QByteArray("xZOLTx") << true;
    QTest::newRow("lower case with blanks") << QByteArray("   xzoltx   \r\n") << true;
    QTest::newRow("exclamation mark") << QByteArray("xZOLTx!\r\n") << false;
    QTest::newRow("among other words") << QByteArray("the xZOLTx\r\n") << false;
    QTest::newRow("after other lines") << QByteArray("ZOLT CD\r\nvolume 1\r\nXZOLTX\r\n") << true;
    QTest::newRow("before other lines") << QByteArray("xZOLTx\r\nmore\r\nand more\r\n") << true;
    QTest::newRow("unix line ends") << QByteArray("disc\nxZOLTx\n") << true;
    QTest::newRow("old mac line ends") << QByteArray("disc\rxZOLTx\r") << true;
    // Only spaces are trimmed around a line; a leading tab leaves the line unequal to the marker.
    QTest::newRow("tab is not a blank") << QByteArray("\txZOLTx\r\n") << false;
    QTest::newRow("split over lines") << QByteArray("xZOL\r\nTx\r\n") << false;
    QTest::newRow("empty file") << QByteArray() << false;
    // The explicit length of 10 keeps every byte. Without it, the embedded NUL would end the
    // string after the third byte.
    QTest::newRow("binary noise") << QByteArray("\xff\xfe\x00x\x01ZOLTx", 10) << false;
    // A marker file holds a line or two: only its first 64 KiB are read, and no line of 4 KiB or more.
    QTest::newRow("after 64 KiB of lines") << QByteArray(64 * 1024, '\n') + "xZOLTx\r\n" << false;
    // 65528 newlines plus the 8 bytes of "xZOLTx\r\n" end exactly at 65536, so the whole line is
    // inside the window.
    QTest::newRow("just before 64 KiB") << QByteArray(64 * 1024 - 8, '\n') + "xZOLTx\r\n" << true;
    // 2500 + 6 + 2500 = 5006 bytes in one line, over the 4 KiB line limit. The line is refused
    // even though trimming would leave the marker.
    QTest::newRow("in a line of 5000 blanks")
        << QByteArray(2500, ' ') + "xZOLTx" + QByteArray(2500, ' ') << false;
}

void TestGenSounds::markerLines() {
    QFETCH(QByteArray, content);
    QFETCH(bool, matches);
    TestSeams seams;
    const QString path = seams.dir() + u"/xZOLTx.xyz"_s;
    writeBytes(path, content);
    // FileHasMarker returns True16 or False16 rather than a bool, and here it takes a host path
    // directly.
    QCOMPARE(genSounds::FileHasMarker(path, u"xZOLTx"_s), matches ? True16 : False16);
}

void TestGenSounds::markerThatIsNoFileDoesNotMatch() {
    TestSeams seams;
    useMarkerNames();
    QTemporaryDir root;
    // This makes a folder with the marker's name, so drive D has a marker that exists but is not a
    // file.
    QVERIFY(QDir().mkpath(root.path() + u"/D/xZOLTx.xyz"_s)); // cannot be read as a file
    writeBytes(root.path() + u"/E/xZOLTx.xyz"_s, "xZOLTx\r\n");
    // A FIFO without a writer would block an ordinary open for ever.
    QVERIFY(QDir().mkpath(root.path() + u"/C"_s));
    // C sorts before D and E, so the search meets the FIFO and the folder before the real marker
    // on E.
    QCOMPARE(::mkfifo(QFile::encodeName(root.path() + u"/C/xZOLTx.xyz"_s).constData(), 0600), 0);
    seams.drives.roots[u'C'] = root.path() + u"/C"_s;
    seams.drives.roots[u'D'] = root.path() + u"/D"_s;
    seams.drives.roots[u'E'] = root.path() + u"/E"_s;
    // Drive-letter paths are resolved through the seams' drive table. Both C and D give False16
    // without blocking, so the search goes on to E.
    QCOMPARE(genSounds::FileHasMarker(u"D:xZOLTx.xyz"_s, u"xZOLTx"_s), False16);
    QCOMPARE(genSounds::FileHasMarker(u"C:xZOLTx.xyz"_s, u"xZOLTx"_s), False16);
    genSounds::FindSoundDisc();
    QCOMPARE(app::appState().gSoundDrive, u"E:"_s);
}

void TestGenSounds::unreadableMarkerDoesNotMatch() {
    if (geteuid() == 0)
        QSKIP("running as root: file permissions do not stop reading (the folder case covers an unreadable "
              "marker)");
    TestSeams seams;
    useMarkerNames();
    QTemporaryDir root;
    const QString marker = root.path() + u"/D/xZOLTx.xyz"_s;
    writeBytes(marker, "xZOLTx\r\n");
    // With every permission cleared, opening fails for a non-root user, so drive D is not taken
    // and gSoundDrive stays empty.
    QVERIFY(QFile::setPermissions(marker, QFileDevice::Permissions()));
    seams.drives.roots[u'D'] = root.path() + u"/D"_s;
    genSounds::FindSoundDisc();
    QCOMPARE(app::appState().gSoundDrive, QString());
}

void TestGenSounds::hugeOrEndlessMarkerFiles_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("matches");
    QTest::newRow("3 GB sparse file, marker first") << u"sparse-marked"_s << true;
    QTest::newRow("3 GB sparse file of zeros") << u"sparse"_s << false;
    QTest::newRow("link to /dev/zero") << u"zero"_s << false;
}

// A marker file of 3 GB, most of it one line of zeros, or a link to an endless device, under a bound
// on memory far below either: the check reads the start only, and stops at the first match.
void TestGenSounds::hugeOrEndlessMarkerFiles() {
    QFETCH(QString, kind);
    QFETCH(bool, matches);
    // The memory bound is set before the file is created. Both FileHasMarker and FindSoundDisc
    // then run under it, and any attempt to load the whole file would fail.
    memoryBound::limitAddressSpace();
    TestSeams seams;
    useMarkerNames();
    const QString path = seams.dir() + u"/xZOLTx.xyz"_s;
    if (kind == u"zero"_s) {
        QVERIFY(QFile::link(u"/dev/zero"_s, path));
    } else {
        // For "sparse-marked" the file starts with the marker line. For "sparse" it starts empty,
        // so after the resize it is one line of zeros with no line end.
        writeBytes(path, kind == u"sparse-marked"_s ? QByteArray("xZOLTx\r\n") : QByteArray());
        QFile file(path);
        // qint64(3) << 30 = 3221225472 bytes; the resize extends the file with zero bytes.
        QVERIFY(file.open(QIODevice::ReadWrite) && file.resize(qint64(3) << 30));
    }
    // The seams folder also serves letter F, so FindSoundDisc reaches the same file as F:.
    seams.drives.roots[u'F'] = seams.dir();
    QCOMPARE(genSounds::FileHasMarker(path, u"xZOLTx"_s), matches ? True16 : False16);
    genSounds::FindSoundDisc();
    QCOMPARE(app::appState().gSoundDrive, matches ? u"F:"_s : QString());
}

void TestGenSounds::jokeWavePath_data() {
    QTest::addColumn<QString>("soundFile");
    QTest::addColumn<QString>("expected");
    // A path is drive + "\wav\" + name + ".wav", so "E:" and "joke01" give "E:\wav\joke01.wav".
    // Blanks and inner dots in the name are kept as they are.
    QTest::newRow("plain") << u"joke01"_s << u"E:\\wav\\joke01.wav"_s;
    QTest::newRow("greek") << u"ανέκδοτο_7"_s << u"E:\\wav\\ανέκδοτο_7.wav"_s;
    QTest::newRow("blanks kept") << u"joke01 "_s << u"E:\\wav\\joke01 .wav"_s;
    QTest::newRow("empty names .wav") << QString() << u"E:\\wav\\.wav"_s;
    QTest::newRow("single dot") << u"a.b"_s << u"E:\\wav\\a.b.wav"_s;
    // Names are refused, giving an empty path, for "..", any slash or backslash, a colon, or a
    // control character such as a line break, NUL or DEL (0x7f).
    QTest::newRow("parent") << u".."_s << QString();
    QTest::newRow("parent with backslash") << u"..\\..\\secret"_s << QString();
    QTest::newRow("parent with slash") << u"../../etc/passwd"_s << QString();
    QTest::newRow("subfolder") << u"sub/joke"_s << QString();
    QTest::newRow("backslash") << u"sub\\joke"_s << QString();
    QTest::newRow("rooted") << u"\\boot"_s << QString();
    QTest::newRow("drive colon") << u"C:joke"_s << QString();
    QTest::newRow("line break") << u"joke\n01"_s << QString();
    QTest::newRow("nul") << QString(u"joke"_s + QChar(0) + u"x"_s) << QString();
    QTest::newRow("delete") << QString(u"joke"_s + QChar(0x7f)) << QString();
}

// Each name is checked twice: with drive E:, and with no drive, where every name gives an empty
// path.
void TestGenSounds::jokeWavePath() {
    QFETCH(QString, soundFile);
    QFETCH(QString, expected);
    TestSeams seams;
    app::appState().gSoundDrive = u"E:"_s;
    QCOMPARE(genSounds::JokeWavePath(soundFile), expected);
    app::appState().gSoundDrive.clear();
    QCOMPARE(genSounds::JokeWavePath(soundFile), QString());
}

// Before any drive is set the intro path is empty. Once it is set, the path uses the fixed name
// intro.wav.
void TestGenSounds::introWavePath() {
    TestSeams seams;
    QCOMPARE(genSounds::IntroWavePath(), QString());
    app::appState().gSoundDrive = u"E:"_s;
    QCOMPARE(genSounds::IntroWavePath(), u"E:\\wav\\intro.wav"_s);
}

// RecordingWavePlayers logs each command a player receives, prefixed with the player's number. The
// file is stored as WAV/INTRO.WAV but asked for in lower case, so the recorded open uses the
// on-disk spelling.
void TestGenSounds::playAndStopCommands() {
    TestSeams seams;
    RecordingWavePlayers players;
    QTemporaryDir disc;
    writeBytes(disc.path() + u"/WAV/INTRO.WAV"_s, "RIFF");
    seams.drives.roots[u'E'] = disc.path();
    const std::unique_ptr<sound::WavePlayer> player = sound::newWavePlayer();
    genSounds::StopWave(*player); // closing a player that plays nothing is harmless
    genSounds::PlayWave(*player, u"E:\\wav\\intro.wav"_s);
    QCOMPARE(players.playing(1), disc.path() + u"/WAV/INTRO.WAV"_s);
    genSounds::StopWave(*player);
    // The first close comes from StopWave before anything plays; PlayWave adds open and play; the
    // last StopWave adds the second close.
    QCOMPARE(players.lines(), (QStringList{u"1:close"_s, u"1:open "_s + disc.path() + u"/WAV/INTRO.WAV"_s,
                                           u"1:play"_s, u"1:close"_s}));
    QCOMPARE(players.playing(1), QString());
}

void TestGenSounds::playOnMissingDriveStillIgnoresFailure() {
    TestSeams seams;
    RecordingWavePlayers players;
    const std::unique_ptr<sound::WavePlayer> player = sound::newWavePlayer();
    // No folder serves Q: nothing to open, and the commands go on as if they had worked.
    genSounds::PlayWave(*player, u"Q:\\wav\\intro.wav"_s);
    genSounds::PlayWave(*player, QString());
    QCOMPARE(players.lines(), (QStringList{u"1:open"_s, u"1:play"_s, u"1:open"_s, u"1:play"_s}));
    QCOMPARE(players.playing(1), QString());
}

void TestGenSounds::soundsNotFoundNotice() {
    TestSeams seams;
    genSounds::ShowSoundsNotFound();
    // Exactly one message box is shown, with this title, the text with its CRLF line breaks, and
    // no icon.
    QCOMPARE(seams.messages.shown.size(), size_t(1));
    QCOMPARE(seams.messages.shown[0].title, u"Ειδοποίηση"_s);
    QCOMPARE(
        seams.messages.shown[0].text,
        u"Δεν βρέθηκαν οι ήχοι! \r\n\r\nΒάλτε το CD του ZOLT στη μονάδα CD-ROM και ξεκινήστε πάλι το πρόγραμμα."_s);
    QCOMPARE(seams.messages.shown[0].icon, platform::MsgIcon::None);
}

QTEST_MAIN(TestGenSounds)
#include "tst_gensounds.moc"
