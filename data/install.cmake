# SPDX-FileCopyrightText: 2026 The velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later

# An installation: the programs in bin/, the sample collection, help pages and sample sound disc
# (with the drive pin that finds it) in share/velmora/. The sample velmora.ini stays in the build:
# an installed reader writes its own in the user's configuration folder. share/velmora/ is the
# `data` component, the package velmora-data.
install(TARGETS velmora velmora-admin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
set(VELMORA_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/velmora)
install(FILES ${VELMORA_BIN_DIR}/qvvvbts.xcm DESTINATION ${VELMORA_INSTALL_DATADIR} COMPONENT data)
install(DIRECTORY ${VELMORA_BIN_DIR}/help ${VELMORA_BIN_DIR}/sounddisc ${VELMORA_BIN_DIR}/drives
    DESTINATION ${VELMORA_INSTALL_DATADIR} COMPONENT data)
