// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/PasswordVerifier.h"

#include <QRegularExpression>
#include <QStringList>

#include <cstring>

#include <sodium.h>

using namespace Qt::Literals::StringLiterals;

namespace PasswordVerifier {
namespace {

constexpr QStringView Pbkdf2Scheme = u"pbkdf2-sha256";
constexpr int Pbkdf2KeyLength = 32;
// Bounds for what a line may ask of the check: a line outside them is not a verifier, so a damaged or
// hostile file cannot make the start-up run for minutes or take gigabytes.
constexpr int MinIterations = 1000;
constexpr int MaxIterations = 2000000;
constexpr unsigned long long MaxOps = crypto_pwhash_OPSLIMIT_SENSITIVE;
constexpr unsigned long long MaxMemoryKiB = crypto_pwhash_MEMLIMIT_MODERATE / 1024;

// What make() spends on a verifier: libsodium's interactive limits unless set otherwise.
struct Cost {
    unsigned long long ops = crypto_pwhash_OPSLIMIT_INTERACTIVE;
    size_t memory = crypto_pwhash_MEMLIMIT_INTERACTIVE;
};
Cost& cost() {
    static Cost c;
    return c;
}

// libsodium must be set up once before its first use; it is safe to ask again.
bool ready() {
    static const bool ok = sodium_init() >= 0;
    return ok;
}

struct Pbkdf2Line {
    int iterations = 0;
    QByteArray salt;
    QByteArray key;
};

bool parsePbkdf2(const QString& line, Pbkdf2Line& out) {
    const QStringList parts = line.split(u'$');
    if (parts.size() != 4 || parts[0] != Pbkdf2Scheme)
        return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    if (!ok || iterations < MinIterations || iterations > MaxIterations)
        return false;
    const auto salt =
        QByteArray::fromBase64Encoding(parts[2].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const auto key =
        QByteArray::fromBase64Encoding(parts[3].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!salt || !key || salt.decoded.isEmpty() || key.decoded.size() != Pbkdf2KeyLength)
        return false;
    out = {iterations, salt.decoded, key.decoded};
    return true;
}

// The Argon2id string as libsodium writes it, within the bounds, and decoded by the library itself.
bool isArgon2Line(const QString& line) {
    if (line.size() >= qsizetype(crypto_pwhash_STRBYTES) || !line.startsWith(u"$argon2id$"_s))
        return false;
    static const QRegularExpression form(
        u"^\\$argon2id\\$v=19\\$m=([0-9]{1,10}),t=([0-9]{1,10}),p=1\\$[A-Za-z0-9+/]+\\$[A-Za-z0-9+/]+$"_s);
    const QRegularExpressionMatch m = form.match(line);
    if (!m.hasMatch())
        return false;
    const unsigned long long memoryKiB = m.captured(1).toULongLong();
    const unsigned long long ops = m.captured(2).toULongLong();
    if (memoryKiB > MaxMemoryKiB || ops > MaxOps)
        return false;
    return ready() &&
           crypto_pwhash_str_needs_rehash(line.toLatin1().constData(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                          crypto_pwhash_MEMLIMIT_INTERACTIVE) >= 0;
}

// Comparison whose time does not depend on where the first difference lies.
bool sameBytes(const void* a, qsizetype sizeA, const void* b, qsizetype sizeB) {
    return sizeA == sizeB && sodium_memcmp(a, b, size_t(sizeA)) == 0;
}

} // namespace

QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations, int keyLength) {
    if (!ready())
        return {};
    // The key's inner and outer pads are hashed once; each round starts from a copy of that state.
    crypto_auth_hmacsha256_state keyed;
    crypto_auth_hmacsha256_init(&keyed, reinterpret_cast<const unsigned char*>(password.constData()),
                                size_t(password.size()));
    QByteArray derived;
    unsigned char u[crypto_auth_hmacsha256_BYTES];
    unsigned char t[crypto_auth_hmacsha256_BYTES];
    for (quint32 block = 1; derived.size() < keyLength; ++block) {
        const unsigned char index[4] = {
            static_cast<unsigned char>(block >> 24), static_cast<unsigned char>(block >> 16),
            static_cast<unsigned char>(block >> 8), static_cast<unsigned char>(block)};
        crypto_auth_hmacsha256_state state = keyed;
        crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(salt.constData()),
                                      size_t(salt.size()));
        crypto_auth_hmacsha256_update(&state, index, sizeof index);
        crypto_auth_hmacsha256_final(&state, u);
        std::memcpy(t, u, sizeof t);
        for (int i = 1; i < iterations; ++i) {
            state = keyed;
            crypto_auth_hmacsha256_update(&state, u, sizeof u);
            crypto_auth_hmacsha256_final(&state, u);
            for (size_t j = 0; j < sizeof t; ++j)
                t[j] ^= u[j];
        }
        derived.append(reinterpret_cast<const char*>(t), sizeof t);
        sodium_memzero(&state, sizeof state);
    }
    sodium_memzero(&keyed, sizeof keyed);
    sodium_memzero(u, sizeof u);
    sodium_memzero(t, sizeof t);
    return derived.left(keyLength);
}

QString make(const QString& password) {
    if (!ready())
        return {};
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()), cost().ops,
                          cost().memory) != 0)
        return {};
    return QString::fromLatin1(out);
}

bool isVerifier(const QString& line) {
    Pbkdf2Line p;
    return isArgon2Line(line) || parsePbkdf2(line, p);
}

bool isCurrent(const QString& line) {
    return isArgon2Line(line) &&
           crypto_pwhash_str_needs_rehash(line.toLatin1().constData(), cost().ops, cost().memory) == 0;
}

void setCheapestCost() {
    cost() = Cost{crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
}

bool matches(const QString& line, const QString& password) {
    if (isArgon2Line(line)) {
        const QByteArray utf8 = password.toUtf8();
        return crypto_pwhash_str_verify(line.toLatin1().constData(), utf8.constData(),
                                        static_cast<unsigned long long>(utf8.size())) == 0;
    }
    Pbkdf2Line p;
    if (parsePbkdf2(line, p)) {
        const QByteArray key = pbkdf2Sha256(password.toUtf8(), p.salt, p.iterations, Pbkdf2KeyLength);
        return sameBytes(key.constData(), key.size(), p.key.constData(), p.key.size());
    }
    return sameBytes(line.constData(), line.size() * qsizetype(sizeof(QChar)), password.constData(),
                     password.size() * qsizetype(sizeof(QChar)));
}

} // namespace PasswordVerifier
