# SPDX-FileCopyrightText: 2026 The velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The sample collection beside the executable: bin/qvvvbts.xcm, built from data/sample/jokes.tsv with
# velmora-admin. Built again only when the jokes or these rules change; written to a temporary file
# first, so a failed build never leaves half a collection behind.
set(SAMPLE_JOKES ${CMAKE_CURRENT_SOURCE_DIR}/sample/jokes.tsv)
set(SAMPLE_DB ${VELMORA_BIN_DIR}/qvvvbts.xcm)
set(SAMPLE_DB_TMP ${CMAKE_CURRENT_BINARY_DIR}/qvvvbts.xcm.new)

add_custom_command(
    OUTPUT ${SAMPLE_DB}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${SAMPLE_DB_TMP}
    COMMAND $<TARGET_FILE:velmora-admin> create ${SAMPLE_DB_TMP}
    COMMAND $<TARGET_FILE:velmora-admin> import ${SAMPLE_DB_TMP} ${SAMPLE_JOKES}
    # The login's own user, in clear, and one user whose password is stored scrambled.
    COMMAND $<TARGET_FILE:velmora-admin> add-user ${SAMPLE_DB_TMP} ZOLT MOXA --type 1
    COMMAND $<TARGET_FILE:velmora-admin> add-user ${SAMPLE_DB_TMP} GELIO γέλιο --scrambled --type 2
    COMMAND ${CMAKE_COMMAND} -E rename ${SAMPLE_DB_TMP} ${SAMPLE_DB}
    DEPENDS ${SAMPLE_JOKES} ${CMAKE_CURRENT_LIST_FILE}
    COMMENT "Building the sample collection qvvvbts.xcm"
    VERBATIM)
add_custom_target(sampledb ALL DEPENDS ${SAMPLE_DB})
add_dependencies(sampledb velmora-admin)
