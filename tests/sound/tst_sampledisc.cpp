// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/Bool16.h"
#include "platform/DriveTable.h"
#include "sound/DiscRules.h"
#include "support/Files.h"
#include "support/PlatformSeams.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// The sample sound disc: its generator, and the disc the build stages beside the program.
class TestSampleDisc : public QObject {
    Q_OBJECT
private slots:
    void generatorSpeaksOnlyWhatChanged();
    void builtDiscIsFoundOnE();
};

// True only for a file of more than 44 + 8000 bytes that starts with "RIFF" and has "WAVE" at
// bytes 8 to 11, so that a header with next to no sound after it does not count as spoken.
static bool isSpokenWave(const QString& path) {
    const QByteArray wav = readBytes(path);
    return wav.size() > 44 + 8000 && wav.startsWith("RIFF") && wav.mid(8, 4) == "WAVE";
}

// The exit code stays -1 when the generator did not exit normally; the output is its standard
// output followed by its standard error.
struct GeneratorRun {
    int exitCode = -1;
    QString output;
};

// Runs the source tree's data/sounddisc.py under python3 with the collection, the disc folder and
// the stamps folder, waiting up to 120 s for it to end.
static GeneratorRun runGenerator(const QString& jokes, const QString& disc, const QString& stamps) {
    QProcess p;
    p.start(QStandardPaths::findExecutable(u"python3"_s),
            {QStringLiteral(VELMORA_SOURCE_DIR) + u"/data/sounddisc.py"_s, jokes, disc, stamps});
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError())};
}

void TestSampleDisc::generatorSpeaksOnlyWhatChanged() {
    if (QStandardPaths::findExecutable(u"python3"_s).isEmpty() ||
        QStandardPaths::findExecutable(u"espeak-ng"_s).isEmpty())
        QSKIP("python3 or espeak-ng is not installed");
    PlatformSeams seams;
    QTemporaryDir work;
    const QString jokes = work.path() + u"/jokes.tsv"_s;
    const QString disc = work.path() + u"/disc"_s;
    const QString stamps = work.path() + u"/stamps"_s;
    // Row 1's padded name is trimmed to joke01, row 2 has no recording, and row 3's name climbs
    // out of the folder and is refused, so the first run speaks three: joke01, ΣΧΟΛΕΙΟ_4 and
    // intro.
    writeBytes(jokes, u"id\ttitlos\tcategory\tperigrafi\tsoundFile\n"
                      "1\tΟ γιατρός\tΓιατροί\tΓιατρέ, πονάω εδώ.\\nΚαι πού αλλού;\\tΠαντού!\t  joke01  \n"
                      "2\tΧωρίς ήχο\tΔιάφορα\tΑυτό δεν έχει ηχογράφηση.\t\n"
                      "3\tΞένο\tΔιάφορα\tΚακό όνομα.\t..\\\\..\\\\evil\n"
                      "4\tΣχολείο\tΣχολικά\tΟ δάσκαλος ρωτά.\tΣΧΟΛΕΙΟ_4\n"_s.toUtf8());

    GeneratorRun first = runGenerator(jokes, disc, stamps);
    QVERIFY2(first.exitCode == 0, qPrintable(first.output));
    QVERIFY2(first.output.contains(u"3 of 3 recordings spoken"_s), qPrintable(first.output));
    QVERIFY2(first.output.contains(u"evil"_s), qPrintable(first.output)); // the refused name is reported
    QVERIFY(isSpokenWave(disc + u"/wav/joke01.wav"_s));
    QVERIFY(isSpokenWave(disc + u"/wav/ΣΧΟΛΕΙΟ_4.wav"_s));
    QVERIFY(isSpokenWave(disc + u"/wav/intro.wav"_s));
    QCOMPARE(QDir(disc + u"/wav"_s).entryList(QDir::Files).size(), 3);
    // The refused name wrote nothing beside the disc folder either.
    QVERIFY(!QFileInfo::exists(work.path() + u"/evil.wav"_s));
    // The marker is not on the first line, and the program's own check accepts it.
    const QByteArray marker = readBytes(disc + u"/xZOLTx.xyz"_s);
    QVERIFY(!marker.startsWith("xZOLTx"));
    QCOMPARE(sound::FileHasMarker(disc + u"/xZOLTx.xyz"_s, u"xZOLTx"_s), True16);

    // With the same collection, a second run speaks nothing and leaves joke01's modification time
    // as it was.
    const QDateTime spokenAt = QFileInfo(disc + u"/wav/joke01.wav"_s).lastModified();
    GeneratorRun again = runGenerator(jokes, disc, stamps);
    QVERIFY2(again.output.contains(u"0 of 3 recordings spoken"_s), qPrintable(again.output));
    QCOMPARE(QFileInfo(disc + u"/wav/joke01.wav"_s).lastModified(), spokenAt);

    // One joke's text changes, another joke goes away: one WAV is spoken again, one removed.
    writeBytes(jokes, u"id\ttitlos\tcategory\tperigrafi\tsoundFile\n"
                      "1\tΟ γιατρός\tΓιατροί\tΓιατρέ, πονάει το κεφάλι μου.\tjoke01\n"_s.toUtf8());
    // Two recordings remain, joke01 and intro; only joke01's text changed, so only it is spoken
    // again.
    GeneratorRun changed = runGenerator(jokes, disc, stamps);
    QVERIFY2(changed.output.contains(u"1 of 2 recordings spoken"_s), qPrintable(changed.output));
    QVERIFY(!QFileInfo::exists(disc + u"/wav/ΣΧΟΛΕΙΟ_4.wav"_s));
    QVERIFY(isSpokenWave(disc + u"/wav/joke01.wav"_s));

    // A broken collection file fails the build step instead of leaving a half disc.
    writeBytes(jokes, "id\ttitle\n1\tx\n");
    QVERIFY(runGenerator(jokes, disc, stamps).exitCode != 0);
}

void TestSampleDisc::builtDiscIsFoundOnE() {
    const QString bin = QStringLiteral(VELMORA_BIN_DIR);
    if (!QFileInfo::exists(bin + u"/sounddisc/xZOLTx.xyz"_s))
        QSKIP("the sample sound disc is not built yet (target sounddisc)");
    PlatformSeams seams;
    // A drive table over the build's program folder alone; the staged disc in its sounddisc folder
    // must then be found as drive E.
    platform::SystemDriveTable table({bin}, QStringList{});
    platform::drives.install(&table);
    const QString drive = sound::FindSoundDisc(u"xZOLTx.xyz"_s, u"xZOLTx"_s);
    QCOMPARE(drive, u"E:"_s);
    QVERIFY(isSpokenWave(platform::localPath(sound::IntroWavePath(drive))));

    const QString jokesFile = QStringLiteral(VELMORA_SOURCE_DIR) + u"/data/sample/jokes.tsv"_s;
    const QStringList lines = QString::fromUtf8(readBytes(jokesFile)).split(u'\n', Qt::SkipEmptyParts);
    int recordings = 0;
    // Starts at 1 to skip the header row; rows with fewer than five fields or an empty fifth field
    // have no recording, and the name is trimmed as the generator trims it.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList fields = lines.at(i).split(u'\t');
        if (fields.size() < 5 || fields.at(4).trimmed().isEmpty())
            continue;
        const QString path = platform::localPath(sound::JokeWavePath(drive, fields.at(4).trimmed()));
        QVERIFY2(isSpokenWave(path), qPrintable(fields.at(4)));
        ++recordings;
    }
    // Requires at least one checked recording only when the sample collection exists to be read.
    if (QFileInfo::exists(jokesFile))
        QVERIFY(recordings > 0);
}

QTEST_MAIN(TestSampleDisc)
#include "tst_sampledisc.moc"
