// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "db/Engine.h"
#include "db/FoldedCode.h"
#include "db/JetLike.h"
#include "db/LargeBuffer.h"
#include "db/Listing.h"

#include <QByteArray>
#include <QStringList>
#include <QVariant>

#include <chrono>
#include <functional>
#include <future>
#include <limits>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

class SqliteConnection;

// What tells one state of a collection file from another: a file replaced, grown, rewritten or
// committed to (SQLite's change counter, the write-ahead log) reads as a different identity.
struct FileIdentity {
    QByteArray path;
    quint64 device = 0, inode = 0;
    qint64 size = 0, modifiedNs = 0, changedNs = 0;
    bool walMode = false; // commits may sit in the -wal file, leaving this one as it was
    qint64 walSize = -1, walModifiedNs = 0;
    QByteArray header; // bytes 24..31: change counter and page count
    bool operator==(const FileIdentity&) const = default;
};
// Reads the header, so opens the file: for a statement that opens it anyway.
std::optional<FileIdentity> identityOf(const QString& file);
// Whether the file is still in that state, by its status alone (the -wal file's too in WAL mode):
// any write changes the change time, which no program can set back.
bool stillIs(const FileIdentity& identity);

// The joke table held in memory for one file identity: each joke's text folded once, the other
// fields as read, and each category's place in the Greek order. It answers the listing statements
// (Listing) with exactly the rows and order the plain scan gives, without reading or folding
// any text again; a word that extends the previous one is matched only against the previous
// word's rows. Nothing is ever written to the file.
class JokeIndex {
public:
    // The index of tblMain in the connection's file, kept while the file's identity stays the same.
    // nullptr when the table is not one the index can answer for (the plain scan answers then).
    static std::shared_ptr<JokeIndex> of(SqliteConnection& connection);
    // The index kept for file when the file is still in the state it was read from (one stat of it,
    // nothing opened or read); nullptr otherwise. Waits for a reading under way unless told not to
    // (nullptr then).
    static std::shared_ptr<JokeIndex> kept(const QString& file, bool wait = true);

    // The rows of the query as positions, in the statement's order: table positions for listings and
    // counts, places in distinctCategories() for the category list. Raises EngineError exactly where
    // the scan would. nullopt when this table's values need the plain scan for that query.
    std::optional<std::shared_ptr<const std::vector<int>>> rows(const Listing& query);

    // Folds every joke's text now, if that has not been done, so that the first word searched does
    // not wait for it. Returns whether the texts are folded and can be searched.
    bool foldTextsNow() const {
        if (m_titles.valid())
            m_titles.get();
        return m_texts.valid() && m_texts.get()->complete;
    }
    // Whether that has been done, without doing it.
    bool textsReady() const {
        return m_texts.valid() && m_texts.wait_for(std::chrono::seconds(0)) == std::future_status::ready &&
               m_texts.get()->complete;
    }

    int columnCount() const { return int(m_columns.size()); }
    const QByteArray& columnName(int column) const { return m_columns[size_t(column)]; }
    int categoryColumn() const { return m_categoryColumn; }
    bool isYesNo(int column) const { return m_yesNo[size_t(column)]; }
    const QByteArray& file() const { return m_file; }
    // The value of a kept column at a table position; the joke text column is not kept.
    bool keeps(int column) const { return column != m_textColumn; }
    QVariant value(int position, int column) const;
    // Bounds of a kept column whose values are all whole numbers; nullopt for any other column.
    std::optional<FieldTable::IntegerRange> integerRange(int column) const;
    qint64 rowid(int position) const { return m_rowids[size_t(position)]; }
    const std::vector<QVariant>& distinctCategories() const { return m_distinct; }
    // The rows that could not be read and are in no listing, as one error naming them.
    std::optional<EngineError> leftOut() const;

private:
    struct Result {
        std::u32string pattern;                          // folded; empty for other filters
        bool titleToo = false;                           // the title searched as well as the text
        std::shared_ptr<const std::vector<int>> matches; // table order
        std::shared_ptr<const std::vector<int>> ordered; // by category, on demand
        std::optional<JetPattern> compiled;              // the pattern, for text filters
        // For a pattern "*part*": where the part was first found in each matched text, so that a
        // longer part typed after it is looked for from there on, not from the start.
        std::vector<quint32> places; // one per match
    };

    // One column's values folded, end to end in the column's own one-byte code; a value with a
    // character the code has no room for is kept whole in wide instead.
    struct FoldedColumn {
        FoldedCode code;
        std::basic_string<char, std::char_traits<char>, LargeBufferAllocator<char>> units;
        std::vector<quint32> start; // rows + 1 offsets into units
        std::unordered_map<int, std::u32string> wide;
        size_t wideUnits = 0;

        // The value of the next position, which is position.
        void add(int position, std::u32string_view folded);
        // After the last position.
        void end() { start.push_back(quint32(units.size())); }
        size_t bytes() const { return units.size() + wideUnits * sizeof(char32_t); }
        bool matches(const JetPattern& pattern, int position) const;
        // For an inner pattern: where its part is first found from from on; npos when it is not.
        size_t innerPlace(const JetPattern& pattern, int position, size_t from) const;
        const char* place(int position) const { return units.data() + start[size_t(position)]; }

    private:
        const std::u32string* wideAt(int position) const;
        CodedText codedAt(int position) const {
            const quint32 from = start[size_t(position)];
            return {std::string_view(units.data() + from, start[size_t(position) + 1] - from), &code};
        }
    };
    // The joke texts folded: read from a connection of their own, by the collection's preparation
    // once the main window shows or by the first search if that comes sooner. Listings that do not
    // search (the category browser) never wait for them.
    struct FoldedTexts : FoldedColumn {
        bool complete = false;  // false: the file did not read as the index did; the scan answers
        std::u32string scratch; // one text as it is folded

        // Every text of the scan, for the rows the index holds; false when the scan's rows are not
        // those. Raises EngineError past the deadline or the memory budget.
        bool readAll(SqliteConnection& connection, sqlite3_stmt* scan, const std::vector<qint64>& rowids,
                     const FileIdentity& identity, const std::function<void()>& checkDeadline);
        void append(sqlite3_stmt* scan, int position, const FileIdentity& identity);
    };
    // The titles folded as the texts are, from the values the index holds: a few percent of the
    // texts, folded with them for the word search. Not complete when a title is neither a text nor
    // Null, or the titles are far larger than any collection's (the scan answers then). Read-only
    // once made, like the cells it is made from.
    struct FoldedTitles : FoldedColumn {
        bool complete = false;
        std::vector<bool> null;
    };
    std::shared_ptr<const FoldedTitles> foldTitles() const;

    // Raises EngineError when the texts take longer than a statement may, or more memory than the
    // index may.
    static std::shared_ptr<const FoldedTexts> foldTexts(const FileIdentity& identity,
                                                        const QByteArray& textColumn,
                                                        const std::vector<qint64>& rowids, size_t textBytes);

    JokeIndex() = default;
    // Reads the index of the file state for the kept entry of the reading mine, whose waiters the
    // promise answers.
    static std::shared_ptr<JokeIndex> readKept(SqliteConnection& connection, const FileIdentity& identity,
                                               std::promise<std::shared_ptr<JokeIndex>>& reading,
                                               quint64 mine);
    // What the reading of the table learns on its way besides the index.
    struct Reading {
        int idColumn = -1;
        bool categoriesText = false; // every category value text or Null, in a text column
        size_t textBytes = 0;        // of the joke texts, as stored
    };
    struct Cell;
    // Raises EngineError when the table takes longer to read than a statement may, or more memory
    // than an index of any real collection.
    bool build(SqliteConnection& connection, const FileIdentity& identity);
    // The columns of the scan; false when the index cannot answer for such a table.
    bool readColumns(sqlite3_stmt* scan, Reading& reading);
    size_t bytesPerRow() const;
    void reserveRows(SqliteConnection& connection, const FileIdentity& identity);
    // Every row the engine can read, those over its value limit left out; false when the table did
    // not read to its end.
    bool readRows(SqliteConnection& connection, sqlite3_stmt* scan, const FileIdentity& identity,
                  Reading& reading, const std::function<void()>& checkDeadline);
    void readRow(sqlite3_stmt* scan, const FileIdentity& identity, Reading& reading);
    Cell readCell(sqlite3_stmt* scan, int column, const FileIdentity& identity);
    std::optional<std::string_view> categoryBytes(int position) const;
    // Ranks every row's category in the Greek order of the distinct values.
    void rankCategories();
    // Notes the first row from `from` on as left out; its rowid, or nullopt when there is none.
    std::optional<qint64> leaveOut(sqlite3* db, qint64 from, int idColumn);
    // The rows whose text is like the pattern, under m_recentLock.
    // The rows whose text (or title, with titleToo) is like the pattern, under m_recentLock.
    std::optional<std::shared_ptr<const std::vector<int>>> textRows(const QString& pattern, bool titleToo,
                                                                    bool ordered);
    // nullptr when the texts (or titles) did not read as the index did; entry is the kept result, if any.
    std::shared_ptr<const std::vector<int>> textLike(const QString& pattern, bool titleToo, Result*& entry);
    // Whether any row has a title that is not Null.
    bool anyTitle() const;
    // The kept result for the folded pattern and the same fields searched, made the most recent.
    Result* recent(const std::u32string& folded, bool titleToo);
    // The kept result with fewest matches whose pattern ends in "*" and begins the folded pattern,
    // over the same fields.
    const Result* narrowestEarlier(const std::u32string& folded, bool titleToo) const;
    // The candidates whose title (when titles are given) or text the pattern matches; for an inner
    // pattern, places gets where in the text (0 for a match by the title).
    std::shared_ptr<std::vector<int>> search(const FoldedTexts& texts, const FoldedTitles* titles,
                                             const std::vector<int>& candidates, const JetPattern& pattern,
                                             const std::vector<quint32>* resume,
                                             std::vector<quint32>& places) const;
    std::shared_ptr<const std::vector<int>> categoryIs(const QStringList& names) const;
    std::shared_ptr<const std::vector<int>> orderedByCategory(const std::vector<int>& matches) const;

    QByteArray m_file;
    std::vector<QByteArray> m_columns;
    int m_textColumn = -1;
    int m_titleColumn = -1;
    int m_categoryColumn = -1;
    int m_rows = 0;
    std::vector<qint64> m_rowids;
    // A kept value as read: its SQLite type and its number, or where its bytes are in m_bytes.
    // Made a QVariant only when asked for, so reading a collection allocates nothing per value.
    struct Cell {
        quint8 type;
        quint32 size;
        union {
            qint64 integer;
            double real;
            quint64 at;
        };
    };
    std::vector<Cell> m_cells; // m_rows x columns, the text column left null
    std::string m_bytes;
    std::vector<bool> m_yesNo; // per column
    // Per column: bounds of its values while every one read is a whole number.
    struct Whole {
        bool all = true;
        FieldTable::IntegerRange range{std::numeric_limits<qint64>::max(),
                                       std::numeric_limits<qint64>::min()};
    };
    std::vector<Whole> m_whole;
    std::shared_future<std::shared_ptr<const FoldedTexts>> m_texts;
    std::shared_future<std::shared_ptr<const FoldedTitles>> m_titles; // not valid: no title column
    std::vector<bool> m_textNull;
    QStringList m_leftOut; // ids of rows over the engine's value limit
    int m_leftOutLimit = 0;
    int m_nonNullTexts = 0;

    // Categories: every value text or Null, ranked by the Greek order of the distinct values.
    bool m_categoriesRanked = false;
    std::vector<QVariant> m_distinct;             // SELECT DISTINCT category ... ORDER BY category
    std::vector<std::u32string> m_distinctFolded; // for category = "name"
    std::vector<bool> m_distinctNull;
    std::vector<int> m_rank; // per table position
    std::shared_ptr<const std::vector<int>> m_all;
    std::shared_ptr<const std::vector<int>> m_allOrdered;

    // The results of the words searched last, most recent first: changed by every word search, on
    // whichever thread runs the statement, so only under m_recentLock.
    std::mutex m_recentLock;
    std::list<Result> m_recent;
};

} // namespace db
