// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

// The remembered password on line 3 of the configuration file is kept as a salted verifier, never in
// clear: libsodium's Argon2id string, "$argon2id$v=19$m=65536,t=2,p=1$<salt>$<hash>" (interactive
// limits, random salt). Two older forms still read: the PBKDF2 line of earlier releases,
// "pbkdf2-sha256$<iterations>$<salt, base64>$<key, base64>", and the password in clear, as the
// original program wrote it.
namespace PasswordVerifier {

// A fresh Argon2id verifier of password (a new random salt each time); "" when the library cannot
// make one (out of memory).
QString make(const QString& password);

// True when line is a verifier of either form whose parts decode, with limits a start-up can afford.
bool isVerifier(const QString& line);

// True when line is a verifier in the form and with the limits make() writes today; any other line
// is worth replacing once the password is known to be right.
bool isCurrent(const QString& line);

// From now on make() spends the least libsodium allows and isCurrent() expects that: for a program
// that makes verifiers by the thousand to check their form (a fuzzer), never for a real login.
void setCheapestCost();

// True when password is the one line 3 remembers: checked against the verifier, or compared exactly
// (case matters) with a clear line of the original.
bool matches(const QString& line, const QString& password);

// PBKDF2-HMAC-SHA256 of password and salt (RFC 8018), keyLength bytes; reads the older lines.
QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations, int keyLength);

} // namespace PasswordVerifier
