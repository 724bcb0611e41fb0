// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <string_view>

namespace db {

// The first place at or after from where needle occurs in text, byte for byte; npos when it does not
// occur. An empty needle is found at from. Compares sixteen places at a time where the processor
// allows it: every keystroke of the word search runs this over every coded text.
size_t findUnits(std::string_view text, std::string_view needle, size_t from = 0);

} // namespace db
