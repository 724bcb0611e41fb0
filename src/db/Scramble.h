// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// The program's own password scrambling in tblAuthority: every character's code in the Greek
// Windows code page (1253) moved by PasswordShift.
namespace db {

// Shift of the scrambled passwords in tblAuthority, shared by the login and velmora-admin: each
// character code is raised by it when scrambling and lowered by it when decoding.
inline constexpr int PasswordShift = 3;

// Raises EngineError when a character has no code in that page or its moved code has no character.
QString scramble(const QString& clear);
QString unscramble(const QString& stored);

} // namespace db
