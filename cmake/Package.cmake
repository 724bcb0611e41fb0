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
# Debian's games section is for programs installed under /usr/games; a reader of a collection is misc.
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME velmora)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SHLIBDEPS ON)
# What the binaries do not link but load at run time: Qt Multimedia decodes the recordings through
# GStreamer (one decoder package per WAV encoding of the sound discs) and plays them through PulseAudio.
set(CPACK_DEBIAN_PROGRAM_PACKAGE_DEPENDS
    "velmora-data (= ${PROJECT_VERSION}), gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, gstreamer1.0-plugins-bad, gstreamer1.0-libav, gstreamer1.0-pulseaudio, fonts-dejavu-core, libespeak-ng1, espeak-ng-data")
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
