// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/PasswordVerifier.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Lines written by the earlier release (PBKDF2-HMAC-SHA256, 30000 rounds, salt 00 01 .. 0f), of
// "MOXA" and of "μυστικό"; computed with another implementation of PBKDF2.
const QString kPbkdf2Moxa =
    u"pbkdf2-sha256$30000$AAECAwQFBgcICQoLDA0ODw==$txodcW9yF1O+V22npsjLvji/M2+pAGwSgasuQUV6iLk="_s;
const QString kPbkdf2Greek =
    u"pbkdf2-sha256$30000$AAECAwQFBgcICQoLDA0ODw==$lIcLid/mscDnPZlvt/sL7z7IsSCBB38NpTweJ+wfH8c="_s;

} // namespace

// The data-driven slots pair each test with its _data function, which supplies the rows.
class TestPasswordVerifier : public QObject {
    Q_OBJECT
private slots:
    void pbkdf2KnownVectors_data();
    void pbkdf2KnownVectors();
    void verifierChecksPassword_data();
    void verifierChecksPassword();
    void freshSaltEachTime();
    void olderLines_data();
    void olderLines();
    void clearLineOfTheOriginal_data();
    void clearLineOfTheOriginal();
};

// Published PBKDF2-HMAC-SHA256 test vectors (RFC 7914 section 11 and the RFC 6070 inputs).
void TestPasswordVerifier::pbkdf2KnownVectors_data() {
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<QByteArray>("salt");
    QTest::addColumn<int>("iterations");
    QTest::addColumn<QByteArray>("hex");
    // The hex column is the expected key in lowercase hex, and its length also fixes the key
    // length asked for.
    QTest::newRow("1 iteration") << QByteArray("password") << QByteArray("salt") << 1
                                 << QByteArray(
                                        "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b");
    QTest::newRow("2 iterations") << QByteArray("password") << QByteArray("salt") << 2
                                  << QByteArray(
                                         "ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43");
    QTest::newRow("4096 iterations")
        << QByteArray("password") << QByteArray("salt") << 4096
        << QByteArray("c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a");
    // A 40-byte key is longer than one 32-byte SHA-256 output, so a second block is derived.
    QTest::newRow("two blocks")
        << QByteArray("passwordPASSWORDpassword") << QByteArray("saltSALTsaltSALTsaltSALTsaltSALTsalt")
        << 4096
        << QByteArray("348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1c635518c7dac47e9");
    // 128 hex characters ask for 64 bytes, two full blocks.
    QTest::newRow("RFC 7914") << QByteArray("passwd") << QByteArray("salt") << 1
                              << QByteArray(
                                     "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc49ca9cc"
                                     "cf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783");
}

void TestPasswordVerifier::pbkdf2KnownVectors() {
    QFETCH(QByteArray, password);
    QFETCH(QByteArray, salt);
    QFETCH(int, iterations);
    QFETCH(QByteArray, hex);
    // The key length is half the hex length: for example, 64 hex characters ask for 32 bytes.
    const QByteArray key = PasswordVerifier::pbkdf2Sha256(password, salt, iterations, int(hex.size() / 2));
    QCOMPARE(key.toHex(), hex);
}

void TestPasswordVerifier::verifierChecksPassword_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("tried");
    QTest::addColumn<bool>("matches");
    QTest::newRow("right") << u"MOXA"_s << u"MOXA"_s << true;
    QTest::newRow("case matters") << u"MOXA"_s << u"moxa"_s << false;
    QTest::newRow("blank matters") << u"MOXA"_s << u"MOXA "_s << false;
    QTest::newRow("Greek") << u"Ανέκδοτο"_s << u"Ανέκδοτο"_s << true;
    QTest::newRow("Greek, no accent") << u"Ανέκδοτο"_s << u"Ανεκδοτο"_s << false;
    QTest::newRow("empty password") << u""_s << u""_s << true;
    QTest::newRow("empty is not any") << u""_s << u"x"_s << false;
    // The placeholder is swapped for the made line itself, showing that typing the stored verifier
    // does not log in.
    QTest::newRow("the verifier is not the password") << u"MOXA"_s << u"<verifier>"_s << false;
}

void TestPasswordVerifier::verifierChecksPassword() {
    QFETCH(QString, stored);
    QFETCH(QString, tried);
    const QString line = PasswordVerifier::make(stored);
    if (tried == u"<verifier>"_s)
        tried = line;
    // make always writes Argon2id with these fixed parameters, whatever the password.
    QVERIFY(line.startsWith(u"$argon2id$v=19$m=65536,t=2,p=1$"_s));
    QVERIFY(PasswordVerifier::isVerifier(line));
    QVERIFY(PasswordVerifier::isCurrent(line));
    // The empty password is skipped because every string contains the empty string.
    QVERIFY(stored.isEmpty() || !line.contains(stored));
    QTEST(PasswordVerifier::matches(line, tried), "matches");
}

void TestPasswordVerifier::freshSaltEachTime() {
    const QString a = PasswordVerifier::make(u"MOXA"_s);
    const QString b = PasswordVerifier::make(u"MOXA"_s);
    // Two lines for the same password differ, yet both match it.
    QVERIFY(a != b);
    QVERIFY(PasswordVerifier::matches(a, u"MOXA"_s));
    QVERIFY(PasswordVerifier::matches(b, u"MOXA"_s));
}

// Lines of earlier releases still read; none of them is current, so a login replaces it.
void TestPasswordVerifier::olderLines_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("tried");
    QTest::addColumn<bool>("verifier");
    QTest::addColumn<bool>("matches");
    QTest::newRow("PBKDF2, right") << kPbkdf2Moxa << u"MOXA"_s << true << true;
    QTest::newRow("PBKDF2, other case") << kPbkdf2Moxa << u"moxa"_s << true << false;
    QTest::newRow("PBKDF2, Greek") << kPbkdf2Greek << u"μυστικό"_s << true << true;
    QTest::newRow("PBKDF2, Greek without accent") << kPbkdf2Greek << u"μυστικο"_s << true << false;
    // A clear line is compared whole, so a longer try does not match on its prefix.
    QTest::newRow("clear, right") << u"MOXA"_s << u"MOXA"_s << false << true;
    QTest::newRow("clear, longer") << u"MOXA"_s << u"MOXAA"_s << false << false;
}

void TestPasswordVerifier::olderLines() {
    QFETCH(QString, line);
    QFETCH(QString, tried);
    QTEST(PasswordVerifier::isVerifier(line), "verifier");
    // Neither PBKDF2 lines nor clear lines count as current.
    QVERIFY(!PasswordVerifier::isCurrent(line));
    QTEST(PasswordVerifier::matches(line, tried), "matches");
}

// A line that is not a well-formed verifier, or one that asks for more than a start-up can afford, is a
// clear password written by the original.
void TestPasswordVerifier::clearLineOfTheOriginal_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("tried");
    QTest::addColumn<bool>("matches");
    // A PBKDF2 line has four $-separated fields: scheme, rounds, salt and key. The rows below
    // rebuild it with one field spoiled at a time.
    const QStringList pbkdf2 = kPbkdf2Moxa.split(u'$');
    const QString argon2 = PasswordVerifier::make(u"MOXA"_s);
    // The leading $ makes field 0 empty, so in "$argon2id$v=19$m=…$salt$hash" the salt is field 4
    // and the hash is field 5.
    const QString salt = argon2.section(u'$', 4, 4);
    const QString hash = argon2.section(u'$', 5, 5);
    QTest::newRow("clear, equal") << u"MOXA"_s << u"MOXA"_s << true;
    QTest::newRow("clear, other case") << u"MOXA"_s << u"Moxa"_s << false;
    // A dollar alone does not make a line a verifier.
    QTest::newRow("clear with a dollar") << u"a$b"_s << u"a$b"_s << true;
    const QString notANumber = pbkdf2[0] + u"$many$"_s + pbkdf2[2] + u'$' + pbkdf2[3];
    // A malformed line falls back to a plain comparison, so typing the whole line matches it.
    QTest::newRow("PBKDF2, rounds not a number") << notANumber << notANumber << true;
    const QString tooMany = pbkdf2[0] + u"$999999999$"_s + pbkdf2[2] + u'$' + pbkdf2[3];
    // The rounds are out of bounds, so the line is taken as clear text, and "MOXA" does not equal
    // it.
    QTest::newRow("PBKDF2, rounds out of bounds") << tooMany << u"MOXA"_s << false;
    const QString shortKey = pbkdf2[0] + u'$' + pbkdf2[1] + u'$' + pbkdf2[2] + u"$AAAA"_s;
    QTest::newRow("PBKDF2, key of the wrong length") << shortKey << shortKey << true;
    const QString badBase64 = pbkdf2[0] + u'$' + pbkdf2[1] + u"$!!!$"_s + pbkdf2[3];
    QTest::newRow("PBKDF2, salt not base64") << badBase64 << u"MOXA"_s << false;
    // m is given in KiB, so 4194304 asks for 4 GiB and the line is refused as a verifier.
    const QString fourGiB = u"$argon2id$v=19$m=4194304,t=2,p=1$"_s + salt + u'$' + hash;
    QTest::newRow("Argon2id, 4 GiB of memory") << fourGiB << u"MOXA"_s << false;
    const QString manyPasses = u"$argon2id$v=19$m=65536,t=4000,p=1$"_s + salt + u'$' + hash;
    QTest::newRow("Argon2id, 4000 passes") << manyPasses << u"MOXA"_s << false;
    const QString lanes = u"$argon2id$v=19$m=65536,t=2,p=4$"_s + salt + u'$' + hash;
    // Only p=1 is accepted. Four lanes make the line clear text.
    QTest::newRow("Argon2id, four lanes") << lanes << u"MOXA"_s << false;
    // The line keeps everything up to its last $, leaving the hash field empty.
    const QString noHash = argon2.left(argon2.lastIndexOf(u'$') + 1);
    QTest::newRow("Argon2id, no hash") << noHash << noHash << true;
    const QString noSalt = u"$argon2id$v=19$m=65536,t=2,p=1$$"_s + hash;
    QTest::newRow("Argon2id, no salt") << noSalt << u"MOXA"_s << false;
    // section(u'$', 2) keeps everything from "v=19" on, so only the variant name changes.
    const QString argon2i = u"$argon2i$"_s + argon2.section(u'$', 2);
    QTest::newRow("Argon2i") << argon2i << u"MOXA"_s << false;
}

void TestPasswordVerifier::clearLineOfTheOriginal() {
    QFETCH(QString, line);
    // No row is a verifier or current, so matches comes down to the plain equality each row
    // expects.
    QVERIFY(!PasswordVerifier::isVerifier(line));
    QVERIFY(!PasswordVerifier::isCurrent(line));
    QFETCH(QString, tried);
    QTEST(PasswordVerifier::matches(line, tried), "matches");
}

QTEST_GUILESS_MAIN(TestPasswordVerifier)
#include "tst_passwordverifier.moc"
