// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The Jet SQL dialect: statement text from the input, translated and run by the reader's own engine
// against a small collection made at start, every row and field read.
#include "FuzzInput.h"
#include "db/CollectionWriter.h"
#include "db/Engine.h"
#include "db/JetDialect.h"

#include <QRegularExpression>
#include <QString>
#include <QTemporaryDir>

#include <cstdlib>

using namespace Qt::Literals::StringLiterals;

namespace {

QString g_collection;

void makeCollection() {
    static QTemporaryDir dir;
    if (!dir.isValid())
        std::abort();
    g_collection = dir.filePath(u"fuzz.xcm"_s);
    db::CollectionWriter::create(g_collection);
    db::CollectionWriter writer(g_collection);
    writer.begin();
    writer.addJoke(
        {1, u"Ο ξεχασιάρης"_s, u"Γιατροί"_s, u"— Γιατρέ, ξεχνάω τα πάντα!\r\n— Από πότε;"_s, u"j001"_s});
    writer.addJoke({2, u"  Με κενά  "_s, u"ΣΧΟΛΕΙΟ"_s, u"Ο Τοτός \"είπε\" 'κάτι' 100% [σωστό]*?#"_s, {}});
    writer.addJoke({32767, {}, u"σχολείο"_s, {}, u""_s});
    writer.addUser(u"ZOLT"_s, u"MOXA"_s, false, 1);
    writer.addUser(u"maria"_s, u"jáëéï"_s, true, 2);
    writer.commit();
}

// A join of many tables multiplies rows without end; a few are enough to reach every path.
bool joinsFewTables(const QString& statement) {
    static const QRegularExpression joins(u",|\\bJOIN\\b|\\bFROM\\b|\\bSELECT\\b"_s,
                                          QRegularExpression::CaseInsensitiveOption);
    return statement.count(joins) <= 8;
}

// Outside the double-quoted names, the SQLite text holds no quote, comment or second statement of
// the input's: every literal left it as a parameter, one per "?N".
bool onlyParameters(const db::TranslatedStatement& translated) {
    const QByteArray& sql = translated.sql;
    qsizetype placeholders = 0;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const char c = sql.at(i);
        if (c == '"') {
            for (++i; i < sql.size(); ++i) {
                if (sql.at(i) == '"' && (i + 1 >= sql.size() || sql.at(i + 1) != '"'))
                    break;
                if (sql.at(i) == '"')
                    ++i;
            }
            if (i >= sql.size())
                return false; // a name left open
            continue;
        }
        if (c == '\'' || c == ';' || sql.mid(i, 2) == "--" || sql.mid(i, 2) == "/*")
            return false;
        placeholders += c == '?';
    }
    return placeholders == translated.params.size();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    makeCollection();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1024)
        return 0;
    const QString statement = QString::fromUtf8(fuzzinput::bytes(data, size));
    try {
        const db::TranslatedStatement translated = db::translateJetSql(statement);
        if (!onlyParameters(translated))
            std::abort();
        if (!joinsFewTables(statement))
            return 0;
        auto database = db::Database::Open(g_collection);
        auto records = database->OpenRecordset(statement);
        const int count = records->RecordCount();
        int rows = 0;
        for (; !records->Eof(); records->MoveNext(), ++rows)
            for (int i = 0; i < records->FieldCount(); ++i)
                records->Field(records->FieldName(i));
        if (rows != count)
            std::abort();
        records->Close();
        database->Close();
    } catch (const db::EngineError&) {
    }
    return 0;
}
