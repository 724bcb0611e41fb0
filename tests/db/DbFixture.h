// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "db/CollectionWriter.h"

#include <QString>
#include <QTemporaryDir>

#include <vector>

// A real collection file in a temporary folder, written through the collection writer.
class DbFixture {
public:
    explicit DbFixture(const std::vector<db::JokeRow>& jokes = {},
                       const QString& name = QStringLiteral("test.xcm"));
    QString path() const { return m_path; }
    QString dir() const { return m_dir.path(); }
    // Another file in the same folder with the given bytes.
    QString writeFile(const QString& name, const QByteArray& bytes) const;

private:
    QTemporaryDir m_dir;
    QString m_path;
};

db::JokeRow joke(int id, const QString& titlos, const QString& category, const QString& perigrafi,
                 const QString& soundFile = QString());
