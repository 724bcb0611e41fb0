# SPDX-FileCopyrightText: 2026 The velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The sample sound disc: the marker file and one spoken WAV per joke of the sample collection, staged
# as bin/sounddisc and pinned as drive E in bin/drives. The generator speaks only what changed.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_program(ESPEAK_NG espeak-ng REQUIRED)

set(SOUNDDISC_DIR ${VELMORA_BIN_DIR}/sounddisc)
set(SOUNDDISC_STAMPS ${CMAKE_CURRENT_BINARY_DIR}/sounddisc-stamps)
set(SOUNDDISC_STAMP ${CMAKE_CURRENT_BINARY_DIR}/sounddisc.stamp)

# Configure again when the collection file appears.
file(GLOB SOUNDDISC_JOKES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/sample/jokes.tsv)
if(NOT SOUNDDISC_JOKES)
    message(WARNING "data/sample/jokes.tsv is missing: the sample sound disc holds only its introduction")
    set(SOUNDDISC_JOKES ${CMAKE_CURRENT_BINARY_DIR}/sounddisc-empty.tsv)
    file(WRITE ${SOUNDDISC_JOKES} "id\ttitlos\tcategory\tperigrafi\tsoundFile\n")
endif()

add_custom_command(
    OUTPUT ${SOUNDDISC_STAMP}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/sounddisc.py
        ${SOUNDDISC_JOKES} ${SOUNDDISC_DIR} ${SOUNDDISC_STAMPS} --espeak ${ESPEAK_NG}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${VELMORA_BIN_DIR}/drives
    COMMAND ${CMAKE_COMMAND} -E create_symlink ../sounddisc ${VELMORA_BIN_DIR}/drives/e
    COMMAND ${CMAKE_COMMAND} -E touch ${SOUNDDISC_STAMP}
    DEPENDS ${SOUNDDISC_JOKES} ${CMAKE_CURRENT_SOURCE_DIR}/sounddisc.py
    COMMENT "Speaking the sample sound disc"
    VERBATIM)
add_custom_target(sounddisc ALL DEPENDS ${SOUNDDISC_STAMP})
