// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace genInit {
// Empties the four variables of the loaded joke.
void ClearRecord();
} // namespace genInit
