#include "app/PasswordVerifier.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace PasswordVerifier {
namespace {

constexpr QStringView Scheme = u"pbkdf2-sha256";
constexpr int SaltLength = 16;
constexpr int KeyLength = 32;
// Bounds for a stored iteration count: a line with a count outside them is not a verifier, so a
// damaged or hostile file cannot make the check run for minutes.
constexpr int MinIterations = 1000;
constexpr int MaxIterations = 2000000;

struct Parsed {
    int iterations = 0;
    QByteArray salt;
    QByteArray key;
};

bool parse(const QString& line, Parsed& out) {
    const QStringList parts = line.split(u'$');
    if (parts.size() != 4 || parts[0] != Scheme)
        return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    if (!ok || iterations < MinIterations || iterations > MaxIterations)
        return false;
    const auto salt =
        QByteArray::fromBase64Encoding(parts[2].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const auto key =
        QByteArray::fromBase64Encoding(parts[3].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!salt || !key || salt.decoded.isEmpty() || key.decoded.size() != KeyLength)
        return false;
    out = {iterations, salt.decoded, key.decoded};
    return true;
}

// Comparison whose time does not depend on where the first difference lies.
bool sameBytes(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

} // namespace

QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations, int keyLength) {
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password);
    QByteArray derived;
    for (quint32 block = 1; derived.size() < keyLength; ++block) {
        QByteArray index(4, '\0');
        index[0] = char(block >> 24);
        index[1] = char(block >> 16);
        index[2] = char(block >> 8);
        index[3] = char(block);
        mac.reset();
        mac.addData(salt);
        mac.addData(index);
        QByteArray u = mac.result();
        QByteArray t = u;
        for (int i = 1; i < iterations; ++i) {
            mac.reset();
            mac.addData(u);
            u = mac.result();
            for (qsizetype j = 0; j < t.size(); ++j)
                t[j] = char(t[j] ^ u[j]);
        }
        derived += t;
    }
    return derived.left(keyLength);
}

QString make(const QString& password) {
    QByteArray salt(SaltLength, '\0');
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    const QByteArray key = pbkdf2Sha256(password.toUtf8(), salt, Iterations, KeyLength);
    return Scheme.toString() + u'$' + QString::number(Iterations) + u'$' +
           QString::fromLatin1(salt.toBase64()) + u'$' + QString::fromLatin1(key.toBase64());
}

bool isVerifier(const QString& line) {
    Parsed p;
    return parse(line, p);
}

bool matches(const QString& line, const QString& password) {
    Parsed p;
    if (!parse(line, p))
        return line == password;
    return sameBytes(pbkdf2Sha256(password.toUtf8(), p.salt, p.iterations, KeyLength), p.key);
}

} // namespace PasswordVerifier
