# SPDX-FileCopyrightText: 2026 The velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The manual pages velmora(1) and velmora-admin(1), written from the programs' own --help and
# --version with the sections of data/man/ around them, dated by the release and compressed as
# Debian wants them.
set(MAN_SRC ${CMAKE_CURRENT_SOURCE_DIR}/man)
set(MAN_OUT ${CMAKE_CURRENT_BINARY_DIR}/man)
find_program(HELP2MAN help2man REQUIRED)
find_program(GZIP gzip REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
execute_process(COMMAND date -u -d "${VELMORA_RELEASE_DATE} 12:00:00" +%s
    OUTPUT_VARIABLE release_epoch OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND env LC_ALL=C date -u -d "${VELMORA_RELEASE_DATE}" "+%B %Y"
    OUTPUT_VARIABLE release_month OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)

# velmora(1): help2man, with the login, sound disc, mail, environment and files sections of velmora.h2m.
# Run by name on PATH, so the page shows the command and not the build folder; in a UTF-8 locale, or
# help2man writes the Greek of velmora.h2m as question marks.
add_custom_command(OUTPUT ${MAN_OUT}/velmora.1.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${MAN_OUT}
    COMMAND ${CMAKE_COMMAND} -E env PATH=$<TARGET_FILE_DIR:velmora>:$ENV{PATH}
            SOURCE_DATE_EPOCH=${release_epoch}
            ${HELP2MAN} --no-info --no-discard-stderr --section=1 --locale=C.UTF-8
            "--name=reader for a collection of Greek jokes" --include=${MAN_SRC}/velmora.h2m
            --output=${MAN_OUT}/velmora.1 velmora
    COMMAND ${GZIP} -9nf ${MAN_OUT}/velmora.1
    DEPENDS velmora ${MAN_SRC}/velmora.h2m
    COMMENT "Writing the manual page velmora(1)"
    VERBATIM)

# velmora-admin(1): one section per command, from each command's own --help.
add_custom_command(OUTPUT ${MAN_OUT}/velmora-admin.1.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${MAN_OUT}
    COMMAND ${Python3_EXECUTABLE} ${MAN_SRC}/adminman.py $<TARGET_FILE:velmora-admin>
            ${MAN_SRC}/velmora-admin.1.in ${release_month} ${MAN_OUT}/velmora-admin.1
    COMMAND ${GZIP} -9nf ${MAN_OUT}/velmora-admin.1
    DEPENDS velmora-admin ${MAN_SRC}/adminman.py ${MAN_SRC}/velmora-admin.1.in
    COMMENT "Writing the manual page velmora-admin(1)"
    VERBATIM)

add_custom_target(velmora_man ALL DEPENDS ${MAN_OUT}/velmora.1.gz ${MAN_OUT}/velmora-admin.1.gz)
install(FILES ${MAN_OUT}/velmora.1.gz ${MAN_OUT}/velmora-admin.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
