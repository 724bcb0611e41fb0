# SPDX-FileCopyrightText: 2026 The velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The desktop's side of an installation: menu entry, AppStream metainfo, icons.
set(DESKTOP_SRC ${CMAKE_CURRENT_SOURCE_DIR}/desktop)
set(DESKTOP_OUT ${CMAKE_CURRENT_BINARY_DIR}/desktop)
# The main window's X11 class is the application name (Qt's rule); the menu entry repeats it.
set(VELMORA_WM_CLASS velmora)

configure_file(${DESKTOP_SRC}/velmora.desktop.in ${DESKTOP_OUT}/${VELMORA_APP_ID}.desktop @ONLY)
# The project's web page, named by the metainfo and the Debian package. The default is a placeholder
# that never resolves, like the maintainer's address; a release names the real one. Left empty, the
# metainfo carries no homepage and AppStream 1.0's validator says so (url-homepage-missing).
set(VELMORA_HOMEPAGE "https://velmora.invalid/" CACHE STRING "Web page of the project (empty: none)")
set(VELMORA_METAINFO_URLS "")
if(VELMORA_HOMEPAGE)
    set(VELMORA_METAINFO_URLS "  <url type=\"homepage\">${VELMORA_HOMEPAGE}</url>\n")
endif()
configure_file(${DESKTOP_SRC}/velmora.metainfo.xml.in ${DESKTOP_OUT}/${VELMORA_APP_ID}.metainfo.xml @ONLY)

# The icon: the program's own drawing, as it is and as PNGs of the usual sizes.
set(ICON_SVG ${CMAKE_SOURCE_DIR}/data/resources/icons/velmora.svg)
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(ICON_PNGS)
foreach(size 16 24 32 48 64 128 256)
    set(png ${DESKTOP_OUT}/icons/${size}/${VELMORA_APP_ID}.png)
    add_custom_command(OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${DESKTOP_OUT}/icons/${size}
        COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${ICON_SVG}
        DEPENDS ${ICON_SVG}
        COMMENT "Drawing the ${size}x${size} icon"
        VERBATIM)
    list(APPEND ICON_PNGS ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(velmora_icons ALL DEPENDS ${ICON_PNGS})
install(FILES ${ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
    RENAME ${VELMORA_APP_ID}.svg)

install(FILES ${DESKTOP_OUT}/${VELMORA_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${DESKTOP_OUT}/${VELMORA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
