# SPDX-FileCopyrightText: 2026 The velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later

# cmake -DROOT=<folder> -DCLANG_FORMAT=<program> -P CheckFormat.cmake
# Fails, naming each file, when a C++ file of the tree is not formatted as .clang-format says.
cmake_minimum_required(VERSION 3.25)

if(NOT ROOT OR NOT CLANG_FORMAT)
    message(FATAL_ERROR "CheckFormat: give -DROOT=<source folder> -DCLANG_FORMAT=<program>")
endif()

set(sources "")
foreach(area src tools tests bench fuzz)
    file(GLOB_RECURSE found LIST_DIRECTORIES false "${ROOT}/${area}/*.h" "${ROOT}/${area}/*.cpp")
    list(APPEND sources ${found})
endforeach()
list(LENGTH sources count)
if(count EQUAL 0)
    message(FATAL_ERROR "CheckFormat: no C++ file under ${ROOT}")
endif()

execute_process(COMMAND ${CLANG_FORMAT} --style=file --dry-run -Werror ${sources}
    WORKING_DIRECTORY ${ROOT} RESULT_VARIABLE result ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    string(REGEX MATCHALL "[^\n]*: error: [^\n]*" lines "${output}")
    set(files "")
    foreach(line ${lines})
        string(REGEX REPLACE ":[0-9]+:[0-9]+: error:.*" "" file "${line}")
        file(RELATIVE_PATH rel "${ROOT}" "${file}")
        list(APPEND files "${rel}")
    endforeach()
    list(REMOVE_DUPLICATES files)
    list(JOIN files "\n  " listed)
    message(FATAL_ERROR "Not formatted as .clang-format says (run clang-format -i on them):\n  ${listed}")
endif()
message(STATUS "${count} C++ files formatted as .clang-format says")
