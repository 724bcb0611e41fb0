# SPDX-FileCopyrightText: 2026 The velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later

# A configuration file for the sample installation, written once when none is there, so that the
# reader starts at the login window: it names the sample collection and remembers no password.
# A file the reader has written since (a remembered login) is left alone.
add_custom_target(sampleconfig ALL
    COMMAND ${CMAKE_COMMAND} -DINI=${VELMORA_BIN_DIR}/velmora.ini -DDB=${VELMORA_BIN_DIR}\\qvvvbts.xcm
            -P ${CMAKE_SOURCE_DIR}/cmake/WriteSampleConfig.cmake
    COMMENT "Staging the sample configuration file"
    VERBATIM)
