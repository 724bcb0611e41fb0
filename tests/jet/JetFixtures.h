// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QVariant>

// The Jet files under tests/data/jet, and the helpers the Jet tests share.
namespace jetfixtures {

QString dir(); // the fixtures' jet folder
QString file(const QString& name);

// Every row of a statement run through the reader's own engine, each value as the engine gives it.
QList<QVariantList> rows(const QString& database, const QString& statement);

// Points the engine at the velmora-admin built beside the program.
void useBuiltImporter();

} // namespace jetfixtures
