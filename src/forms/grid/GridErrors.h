// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace db {
class EngineError;
}

// Failures of the listings and of loading a joke, shown in the error window the way the query
// helpers show theirs.
namespace gridErrors {

void Show(int number, const QString& description);
void Show(const db::EngineError& error);

} // namespace gridErrors
