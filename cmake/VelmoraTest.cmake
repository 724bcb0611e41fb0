# SPDX-FileCopyrightText: 2026 The velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later

# velmora_add_test(name SOURCES files... LINK libraries... [LABEL unit|window|system])
# One Qt Test executable linked with only what it tests, run by CTest headless with a private home,
# runtime folder and UTF-8 locale, so that no test depends on the machine it runs on.
#
# Its CTest label says what it needs: `unit` links no window, `window` drives windows offscreen, `system`
# starts servers, child programs or a sound server. Without LABEL, a test named in VELMORA_SYSTEM_TESTS
# is `system`, a test that links the windows is `window`, any other `unit`.
function(velmora_add_test name)
    cmake_parse_arguments(ARG "" "LABEL" "SOURCES;LINK" ${ARGN})
    if(NOT ARG_LABEL)
        if(name IN_LIST VELMORA_SYSTEM_TESTS)
            set(ARG_LABEL system)
        elseif(ARG_LINK MATCHES "velmora_(testsupport|forms|startup)(;|$)")
            set(ARG_LABEL window)
        else()
            set(ARG_LABEL unit)
        endif()
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LINK} Qt6::Test)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
    target_compile_definitions(${name} PRIVATE
        VELMORA_BIN_DIR="${VELMORA_BIN_DIR}"
        VELMORA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    add_test(NAME ${name}
        COMMAND ${CMAKE_COMMAND} -E env
            HOME=${CMAKE_BINARY_DIR}/test-home/${name}
            XDG_RUNTIME_DIR=${CMAKE_BINARY_DIR}/test-home/${name}/run
            XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-home/${name}/config
            $<TARGET_FILE:${name}>)
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8;LC_ALL=C.UTF-8;QTEST_FUNCTION_TIMEOUT=120000;ASAN_OPTIONS=detect_leaks=0"
        TIMEOUT 600 LABELS ${ARG_LABEL})
    # The private home must exist before the test starts.
    add_custom_command(TARGET ${name} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/test-home/${name}/run
        COMMAND chmod 700 ${CMAKE_BINARY_DIR}/test-home/${name}/run)
endfunction()
