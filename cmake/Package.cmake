# SPDX-FileCopyrightText: 2026 The velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later

# `make package`: the Debian packages of the installation, built by CPack.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${VELMORA_MAINTAINER})
# Each package's description begins with its own summary line. CPack would put a common
# CPACK_PACKAGE_DESCRIPTION_SUMMARY before both, so there is none.
set(CPACK_COMPONENT_PROGRAM_DESCRIPTION
    "reader for a collection of Greek jokes\n\
velmora is a desktop reader for a collection of Greek jokes that once shipped\n\
on a magazine's CD-ROM. Browse the jokes by category or find them by a word as\n\
you type, read them one by one, hear them read aloud from the sound disc, print\n\
them or save them as PDF, and send them by e-mail. It also opens the original\n\
disc's Access (Jet) database.\n\
\n\
A sample collection with its sound disc comes with the program (velmora-data);\n\
velmora-admin builds and inspects collections.")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

# Two packages, one per install component: velmora (the programs, for one architecture) and
# velmora-data (the sample collection, its sound disc and the help pages, for all), which velmora
# depends on at its exact version.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL program data)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${VELMORA_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SOURCE velmora)
if(VELMORA_HOMEPAGE)
    set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${VELMORA_HOMEPAGE})
endif()
# Debian's games section is for programs installed under /usr/games; a reader of a collection is misc.
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME velmora)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SHLIBDEPS ON)
# What the binaries do not link but load at run time: Qt Multimedia decodes the recordings through
# GStreamer (one decoder package per WAV encoding of the sound discs) and plays them through PulseAudio.
# The icons are SVG drawn by Qt's SVG plugins, which no binary links: the package that holds them here
# (libqt6svg6 up to Debian 12, qt6-svg-plugins from Debian 13 on), asked of dpkg when configuring.
set(svg_plugin "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS}/iconengines/libqsvgicon.so")
execute_process(COMMAND dpkg-query -S ${svg_plugin} OUTPUT_VARIABLE svg_owner ERROR_QUIET
    RESULT_VARIABLE svg_found OUTPUT_STRIP_TRAILING_WHITESPACE)
if(svg_found EQUAL 0 AND svg_owner MATCHES "^([a-z0-9.+-]+)(:[a-z0-9]+)?: ")
    set(VELMORA_SVG_PLUGINS_PACKAGE ${CMAKE_MATCH_1})
else()
    set(VELMORA_SVG_PLUGINS_PACKAGE "qt6-svg-plugins | libqt6svg6")
endif()
message(STATUS "Qt's SVG plugins come with: ${VELMORA_SVG_PLUGINS_PACKAGE}")
set(CPACK_DEBIAN_PROGRAM_PACKAGE_DEPENDS
    "velmora-data (= ${PROJECT_VERSION}), ${VELMORA_SVG_PLUGINS_PACKAGE}, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, gstreamer1.0-plugins-bad, gstreamer1.0-libav, gstreamer1.0-pulseaudio, fonts-dejavu-core, libespeak-ng1, espeak-ng-data")
# The help file of an original disc opens in the desktop's viewer; Wayland sessions need Qt's plugin.
set(CPACK_DEBIAN_PROGRAM_PACKAGE_RECOMMENDS "xdg-utils, qt6-wayland")
# Sending jokes by e-mail goes through the system's sendmail program unless an SMTP server is set.
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SUGGESTS "default-mta | mail-transport-agent")

set(CPACK_DEBIAN_DATA_PACKAGE_NAME velmora-data)
set(CPACK_DEBIAN_DATA_PACKAGE_ARCHITECTURE all)
set(CPACK_COMPONENT_DATA_DESCRIPTION
    "sample collection and sound disc for the velmora joke reader\n\
velmora is a desktop reader for a collection of Greek jokes that once shipped\n\
on a magazine's CD-ROM.\n\
\n\
This package holds what velmora reads and does not depend on the machine: a\n\
sample collection of Greek jokes, its sound disc with every joke spoken by\n\
espeak-ng, and the reader's Greek help pages.")

include(CPack)
