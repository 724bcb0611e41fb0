#include "app/PasswordVerifier.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestPasswordVerifier : public QObject {
    Q_OBJECT
private slots:
    void pbkdf2KnownVectors_data();
    void pbkdf2KnownVectors();
    void verifierChecksPassword_data();
    void verifierChecksPassword();
    void freshSaltEachTime();
    void clearLineOfTheOriginal_data();
    void clearLineOfTheOriginal();
};

// Published PBKDF2-HMAC-SHA256 test vectors (RFC 7914 section 11 and the RFC 6070 inputs).
void TestPasswordVerifier::pbkdf2KnownVectors_data() {
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<QByteArray>("salt");
    QTest::addColumn<int>("iterations");
    QTest::addColumn<QByteArray>("hex");
    QTest::newRow("1 iteration") << QByteArray("password") << QByteArray("salt") << 1
                                 << QByteArray(
                                        "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b");
    QTest::newRow("2 iterations") << QByteArray("password") << QByteArray("salt") << 2
                                  << QByteArray(
                                         "ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43");
    QTest::newRow("4096 iterations")
        << QByteArray("password") << QByteArray("salt") << 4096
        << QByteArray("c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a");
    QTest::newRow("two blocks")
        << QByteArray("passwordPASSWORDpassword") << QByteArray("saltSALTsaltSALTsaltSALTsaltSALTsalt")
        << 4096
        << QByteArray("348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1c635518c7dac47e9");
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
    QTest::newRow("the verifier is not the password") << u"MOXA"_s << u"<verifier>"_s << false;
}

void TestPasswordVerifier::verifierChecksPassword() {
    QFETCH(QString, stored);
    QFETCH(QString, tried);
    const QString line = PasswordVerifier::make(stored);
    if (tried == u"<verifier>"_s)
        tried = line;
    QVERIFY(line.startsWith(u"pbkdf2-sha256$"_s));
    QVERIFY(PasswordVerifier::isVerifier(line));
    QVERIFY(stored.isEmpty() || !line.contains(stored));
    QTEST(PasswordVerifier::matches(line, tried), "matches");
}

void TestPasswordVerifier::freshSaltEachTime() {
    const QString a = PasswordVerifier::make(u"MOXA"_s);
    const QString b = PasswordVerifier::make(u"MOXA"_s);
    QVERIFY(a != b);
    QVERIFY(PasswordVerifier::matches(a, u"MOXA"_s));
    QVERIFY(PasswordVerifier::matches(b, u"MOXA"_s));
}

// A line that is not a well-formed verifier is a clear password written by the original.
void TestPasswordVerifier::clearLineOfTheOriginal_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("tried");
    QTest::addColumn<bool>("matches");
    const QString good = PasswordVerifier::make(u"x"_s);
    const QStringList parts = good.split(u'$');
    QTest::newRow("clear, equal") << u"MOXA"_s << u"MOXA"_s << true;
    QTest::newRow("clear, other case") << u"MOXA"_s << u"Moxa"_s << false;
    QTest::newRow("clear with a dollar") << u"a$b"_s << u"a$b"_s << true;
    QTest::newRow("iterations not a number") << (parts[0] + u"$many$"_s + parts[2] + u'$' + parts[3])
                                             << (parts[0] + u"$many$"_s + parts[2] + u'$' + parts[3]) << true;
    const QString tooMany = parts[0] + u"$999999999$"_s + parts[2] + u'$' + parts[3];
    QTest::newRow("iterations out of bounds") << tooMany << u"x"_s << false;
    const QString shortKey = parts[0] + u'$' + parts[1] + u'$' + parts[2] + u"$AAAA"_s;
    QTest::newRow("key of the wrong length") << shortKey << shortKey << true;
    const QString badBase64 = parts[0] + u'$' + parts[1] + u"$!!!$"_s + parts[3];
    QTest::newRow("salt not base64") << badBase64 << u"x"_s << false;
}

void TestPasswordVerifier::clearLineOfTheOriginal() {
    QFETCH(QString, line);
    QVERIFY(!PasswordVerifier::isVerifier(line));
    QFETCH(QString, tried);
    QTEST(PasswordVerifier::matches(line, tried), "matches");
}

QTEST_GUILESS_MAIN(TestPasswordVerifier)
#include "tst_passwordverifier.moc"
