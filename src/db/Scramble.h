#pragma once

#include <QString>

// The program's own password scrambling in tblAuthority: every character's code in the Greek
// Windows code page (1253) moved by Settings::PasswordShift.
namespace db {

// Raises EngineError when a character has no code in that page or its moved code has no character.
QString scramble(const QString& clear);
QString unscramble(const QString& stored);

} // namespace db
