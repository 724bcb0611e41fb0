# SPDX-FileCopyrightText: 2026 The velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later

# What a Debian package carries beside the programs: the copyright file and the changelog, as the
# Debian policy places them (also in a plain installation, where they do no harm).
set(VELMORA_MAINTAINER "velmora developers <velmora@velmora.invalid>"
    CACHE STRING "Name <address> of the package's maintainer")
# The changelog's date in the form Debian reads, from the one release date.
string(REPLACE "-" ";" date_parts ${VELMORA_RELEASE_DATE})
list(GET date_parts 0 year)
list(GET date_parts 1 month)
list(GET date_parts 2 day)
execute_process(COMMAND date -u -R -d "${year}-${month}-${day} 12:00:00"
    OUTPUT_VARIABLE VELMORA_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/package/changelog.in ${CMAKE_CURRENT_BINARY_DIR}/package/changelog @ONLY)
add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/package/changelog.gz
    COMMAND gzip -9nkf ${CMAKE_CURRENT_BINARY_DIR}/package/changelog
    DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/package/changelog
    COMMENT "Compressing the changelog"
    VERBATIM)
add_custom_target(velmora_changelog ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/package/changelog.gz)
# Each package carries both in its own folder under share/doc.
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/package/copyright ${CMAKE_CURRENT_BINARY_DIR}/package/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/package/copyright ${CMAKE_CURRENT_BINARY_DIR}/package/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/velmora-data COMPONENT data)
