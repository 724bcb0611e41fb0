#pragma once

#include <QString>

// The remembered password on line 3 of the configuration file is kept as a salted verifier, never in
// clear: "pbkdf2-sha256$<iterations>$<salt, base64>$<key, base64>" (PBKDF2-HMAC-SHA256, 16-byte
// random salt, 32-byte key). A line 3 written by the original program holds the password in clear;
// it still reads.
namespace PasswordVerifier {

// About 0.15 s per check in a release build here: once per start at most.
inline constexpr int Iterations = 30000;

// A fresh verifier of password (a new random salt each time).
QString make(const QString& password);

// True when line has the verifier form and its parts decode.
bool isVerifier(const QString& line);

// True when password is the one line 3 remembers: checked against the verifier, or compared exactly
// (case matters) with a clear line of the original.
bool matches(const QString& line, const QString& password);

// PBKDF2-HMAC-SHA256 of password and salt (RFC 8018), keyLength bytes.
QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations, int keyLength);

} // namespace PasswordVerifier
