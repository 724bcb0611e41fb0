// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "db/JokeRow.h"

#include <optional>
#include <vector>

namespace report {

// The jokes of a report, read one at a time when a page that shows them is counted or drawn, so
// that no report ever holds the text of every joke at once.
class JokeSource {
public:
    virtual ~JokeSource() = default;
    // How many jokes the report has at most.
    virtual int size() const = 0;
    // The joke at index (0-based, in report order); nullopt past the last one, which may come before
    // size() when the rows end early.
    virtual std::optional<db::JokeRow> row(int index) = 0;
};

// Jokes already in memory.
class JokeList : public JokeSource {
public:
    explicit JokeList(std::vector<db::JokeRow> rows) : m_rows(std::move(rows)) {}
    int size() const override { return int(m_rows.size()); }
    std::optional<db::JokeRow> row(int index) override {
        if (index < 0 || index >= size())
            return std::nullopt;
        return m_rows[size_t(index)];
    }

private:
    std::vector<db::JokeRow> m_rows;
};

} // namespace report
