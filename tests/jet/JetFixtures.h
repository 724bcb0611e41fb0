// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QVariant>

// The helpers the Jet tests share; the Jet files themselves come from support/Collection.h.
namespace jetfixtures {

// Every row of a statement run through the reader's own engine, each value as the engine gives it.
QList<QVariantList> rows(const QString& database, const QString& statement);

// Points the engine at the velmora-admin built beside the program.
void useBuiltImporter();

} // namespace jetfixtures
