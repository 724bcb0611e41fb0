// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The TSV importer of velmora-admin, all or nothing: the input is the file. After a refused import
// the collection holds exactly what it held; after an accepted one, its rows and the new ones.
#include "Command.h"
#include "FuzzInput.h"
#include "TsvImport.h"
#include "db/CollectionWriter.h"
#include "db/Engine.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdlib>

using namespace Qt::Literals::StringLiterals;

namespace {

QString g_template, g_collection;

QStringList contents(const QString& path) {
    QStringList rows;
    auto database = db::Database::Open(path);
    for (const QString& table : {u"tblMain"_s, u"tblAuthority"_s}) {
        auto records = database->OpenRecordset(u"SELECT * FROM "_s + table);
        for (; !records->Eof(); records->MoveNext()) {
            QString row;
            for (int i = 0; i < records->FieldCount(); ++i)
                row += (records->Field(i).isNull() ? u"<Null>"_s : records->Field(i).toString()) + u'\t';
            rows << row;
        }
    }
    rows.sort();
    return rows;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static QTemporaryDir dir;
    if (!dir.isValid())
        std::abort();
    g_template = dir.filePath(u"template.xcm"_s);
    g_collection = dir.filePath(u"fuzz.xcm"_s);
    db::CollectionWriter::create(g_template);
    db::CollectionWriter writer(g_template);
    writer.addJoke({7, u"Ο ξεχασιάρης"_s, u"Γιατροί"_s, u"— Γιατρέ!\n— Ναι;"_s, u"j007"_s});
    writer.addJoke({9, {}, u"Σχολείο"_s, {}, {}});
    writer.addUser(u"ZOLT"_s, u"MOXA"_s, false, 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 16384)
        return 0;
    QFile::remove(g_collection);
    if (!QFile::copy(g_template, g_collection))
        std::abort();
    const QStringList before = contents(g_collection);
    try {
        const int added = tsv::importJokes(g_collection, fuzzinput::bytes(data, size));
        if (contents(g_collection).size() != before.size() + added)
            std::abort();
    } catch (const CommandError&) {
        if (contents(g_collection) != before)
            std::abort();
    }
    return 0;
}
