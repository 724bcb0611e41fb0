# SPDX-FileCopyrightText: 2026 The velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later

# cmake -DCHECKER=<CheckLayers.cmake> -DWORK=<scratch folder> -P CheckerCases.cmake
# Runs the include check on small trees of two layers, db below app: the downward include passes,
# an upward one, a sideways one and an unknown one fail with the file and line.

cmake_minimum_required(VERSION 3.25)

function(make_tree name)
    set(root "${WORK}/${name}")
    file(REMOVE_RECURSE "${root}")
    file(WRITE "${root}/src/db/Engine.h" "#pragma once\n")
    file(WRITE "${root}/src/app/genSQL.h" "#pragma once\n")
    file(WRITE "${root}/src/app/genSQL.cpp" "#include \"app/genSQL.h\"\n#include \"db/Engine.h\"\n")
    set(root "${root}" PARENT_SCOPE)
endfunction()

# expect(name should_pass expected_text): runs the check on WORK/name.
function(expect name should_pass expected)
    execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${WORK}/${name} -P ${CHECKER}
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    set(all "${out}${err}")
    if(should_pass AND NOT rc EQUAL 0)
        message(FATAL_ERROR "${name}: the check failed on a tree that keeps the layers:\n${all}")
    endif()
    if(NOT should_pass AND rc EQUAL 0)
        message(FATAL_ERROR "${name}: the check passed a tree that breaks the layers:\n${all}")
    endif()
    string(FIND "${all}" "${expected}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "${name}: expected \"${expected}\" in:\n${all}")
    endif()
    message(STATUS "${name}: as expected")
endfunction()

make_tree(downward)
expect(downward TRUE "none against the layers")

make_tree(upward)
file(WRITE "${root}/src/db/Engine.cpp" "#include \"db/Engine.h\"\n\n#include \"app/genSQL.h\"\n")
expect(upward FALSE "src/db/Engine.cpp:3: db may not include app/genSQL.h (layer app)")

make_tree(header_only)
file(WRITE "${root}/src/db/Engine.h" "#pragma once\n#include \"app/genSQL.h\"\n")
expect(header_only FALSE "src/db/Engine.h:2: db may not include app/genSQL.h")

make_tree(sideways)
file(MAKE_DIRECTORY "${root}/src/report" "${root}/src/sound")
file(WRITE "${root}/src/sound/WavePlayer.h" "#pragma once\n")
file(WRITE "${root}/src/report/JokeReport.cpp" "#include \"sound/WavePlayer.h\"\n")
expect(sideways FALSE "src/report/JokeReport.cpp:1: report may not include sound/WavePlayer.h")

make_tree(unknown)
file(WRITE "${root}/src/app/genInit.cpp" "#include \"genSQL.h\"\n#include \"Missing.h\"\n")
expect(unknown FALSE "src/app/genInit.cpp:2: Missing.h is neither")
