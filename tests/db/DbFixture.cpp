// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "DbFixture.h"

#include <QFile>

// The writer's create call runs before the writer is opened, and every row is added between begin
// and commit, so an empty list still leaves a collection file with no rows.
DbFixture::DbFixture(const std::vector<db::JokeRow>& jokes, const QString& name) {
    m_path = m_dir.filePath(name);
    db::CollectionWriter::create(m_path);
    db::CollectionWriter writer(m_path);
    writer.begin();
    for (const auto& j : jokes)
        writer.addJoke(j);
    writer.commit();
}

QString DbFixture::writeFile(const QString& name, const QByteArray& bytes) const {
    const QString file = m_dir.filePath(name);
    QFile f(file);
    // If the file cannot be opened nothing is written, yet the path is still returned.
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return file;
}

db::JokeRow joke(int id, const QString& titlos, const QString& category, const QString& perigrafi,
                 const QString& soundFile) {
    // A null QString becomes a null QVariant, so the field stays empty rather than holding empty
    // text; an empty but non-null string is still stored as text.
    auto text = [](const QString& s) { return s.isNull() ? QVariant() : QVariant(s); };
    return {QVariant(id), text(titlos), text(category), text(perigrafi), text(soundFile)};
}
