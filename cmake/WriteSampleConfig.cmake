# SPDX-FileCopyrightText: 2026 The velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later

# cmake -DINI=<file> -DDB=<database path> -P WriteSampleConfig.cmake
# Four lines with CR LF ends: database, user, no remembered password, database type.
if(NOT EXISTS "${INI}")
    string(ASCII 13 CR)
    string(ASCII 10 LF)
    file(WRITE "${INI}" "${DB}${CR}${LF}ZOLT${CR}${LF}${CR}${LF}MDB${CR}${LF}")
endif()
