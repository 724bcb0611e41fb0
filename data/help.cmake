# SPDX-FileCopyrightText: 2026 The velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The program's own help pages, staged as help/ beside the executable.
file(GLOB HELP_PAGES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/help/*)
set(STAGED_HELP_PAGES)
foreach(page ${HELP_PAGES})
    get_filename_component(name ${page} NAME)
    add_custom_command(OUTPUT ${VELMORA_BIN_DIR}/help/${name}
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${page} ${VELMORA_BIN_DIR}/help/${name}
        DEPENDS ${page}
        COMMENT "Staging help/${name}")
    list(APPEND STAGED_HELP_PAGES ${VELMORA_BIN_DIR}/help/${name})
endforeach()
add_custom_target(velmora_help ALL DEPENDS ${STAGED_HELP_PAGES})
add_dependencies(velmora velmora_help)
