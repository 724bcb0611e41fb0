// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Sizes in the windows' layouts are given in twips; the screen counts 15 of them to a pixel.
inline constexpr int kTwipsPerPixel = 15;

inline constexpr int twipsToPixels(int twips) {
    return twips / kTwipsPerPixel;
}

inline constexpr int pixelsToTwips(int pixels) {
    return pixels * kTwipsPerPixel;
}
