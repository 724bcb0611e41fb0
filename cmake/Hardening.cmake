# SPDX-FileCopyrightText: 2026 The velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The hardening a distribution builds its packages with (Debian's `hardening=+all`, with the stack
# clash and control-flow protection of later releases): position independent executables, a stack
# protector, checked string and memory functions, and relocations that are read-only after start-up.
# `make package` verifies the result on the packaged programs with `hardening-check`. Optimised builds only: _FORTIFY_SOURCE needs the optimiser, and the
# sanitizer and fuzz builds bring their own instrumentation.
set(VELMORA_HARDENING OFF)
if(CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$" AND NOT VELMORA_SANITIZE
   AND NOT VELMORA_FUZZ)
    set(VELMORA_HARDENING ON)
    include(CheckPIESupported)
    check_pie_supported(LANGUAGES C CXX)
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
    add_compile_options(-fstack-protector-strong -fstack-clash-protection -Wformat
                        -Werror=format-security)
    if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|i.86)$")
        add_compile_options(-fcf-protection)
    endif()
    # Undefined first: a compiler that defines it already would otherwise warn of a redefinition.
    add_compile_options(-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2)
    add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()
