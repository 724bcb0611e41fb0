# SPDX-FileCopyrightText: 2026 The velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later

# cmake -DROOT=<folder> -P CheckLayers.cmake
# Reads every #include "..." in <folder>/src and <folder>/tools and fails, naming the file and line,
# on any include that goes up or sideways against the table of allowed edges below. A header-only
# slip, which the linker never sees, is caught here too.
#
# A layer may include itself and the layers it lists. An include without a layer folder must name a
# file beside the including one.
cmake_minimum_required(VERSION 3.25)

set(ALLOWED_platform "")
set(ALLOWED_db       platform)
set(ALLOWED_report   db platform)
set(ALLOWED_sound    platform)
set(ALLOWED_app      sound report db platform)
set(ALLOWED_forms    app sound report db platform)
set(ALLOWED_startup  forms app sound report db platform)
set(ALLOWED_tools    db platform)
set(LAYERS platform db report sound app forms startup)

if(NOT ROOT)
    message(FATAL_ERROR "CheckLayers: give -DROOT=<source folder>")
endif()

set(problems "")
set(checked 0)
file(GLOB_RECURSE sources LIST_DIRECTORIES false
    "${ROOT}/src/*.h" "${ROOT}/src/*.cpp" "${ROOT}/tools/*.h" "${ROOT}/tools/*.cpp")
foreach(path ${sources})
    file(RELATIVE_PATH rel "${ROOT}" "${path}")
    if(rel MATCHES "^src/([^/]+)/")
        set(layer "${CMAKE_MATCH_1}")
    else()
        set(layer tools)
    endif()
    if(NOT layer IN_LIST LAYERS AND NOT layer STREQUAL "tools")
        list(APPEND problems "${rel}: file outside every layer (src/<layer>/...)")
        continue()
    endif()
    get_filename_component(dir "${path}" DIRECTORY)
    file(STRINGS "${path}" lines)
    set(number 0)
    foreach(line IN LISTS lines)
        math(EXPR number "${number} + 1")
        if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
            continue()
        endif()
        set(target "${CMAKE_MATCH_1}")
        math(EXPR checked "${checked} + 1")
        if(target MATCHES "^([^/]+)/")
            set(to "${CMAKE_MATCH_1}")
            if(to STREQUAL layer OR to IN_LIST ALLOWED_${layer})
                continue()
            endif()
            if(to IN_LIST LAYERS)
                list(APPEND problems "${rel}:${number}: ${layer} may not include ${target} (layer ${to})")
                continue()
            endif()
        endif()
        if(NOT EXISTS "${dir}/${target}")
            list(APPEND problems "${rel}:${number}: ${target} is neither a layer's header nor a file beside ${rel}")
        endif()
    endforeach()
endforeach()

if(problems)
    list(LENGTH problems count)
    string(REPLACE ";" "\n" text "${problems}")
    message(FATAL_ERROR "${count} include(s) against the layers (see CONTRIBUTING.md):\n${text}")
endif()
message(STATUS "Layers: ${checked} includes checked, none against the layers")
