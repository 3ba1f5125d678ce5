# SPDX-License-Identifier: GPL-3.0-or-later
# Desktop integration (menu entry, icon, AppStream metadata), the manual page, bash completion,
# the scenario format with its schema and example lessons, and the Debian package.
include(GNUInstallDirs)

set(QUORVANE_APP_ID io.quorvane.Quorvane)
set(QUORVANE_DATA_DIR ${PROJECT_SOURCE_DIR}/data)

install(FILES ${QUORVANE_DATA_DIR}/${QUORVANE_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${QUORVANE_DATA_DIR}/${QUORVANE_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${QUORVANE_DATA_DIR}/${QUORVANE_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quorvane RENAME copyright)
# The manual page compressed as Debian ships it: gzip -9, with no name or time stamp in the
# header, so that every build gives the same bytes.
find_program(QUORVANE_GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/quorvane.1.gz
                   COMMAND ${CMAKE_COMMAND} -E copy ${QUORVANE_DATA_DIR}/quorvane.1 quorvane.1
                   COMMAND ${QUORVANE_GZIP} -9nf quorvane.1
                   DEPENDS ${QUORVANE_DATA_DIR}/quorvane.1
                   WORKING_DIRECTORY ${PROJECT_BINARY_DIR} VERBATIM)
add_custom_target(quorvane_manual_page ALL DEPENDS ${PROJECT_BINARY_DIR}/quorvane.1.gz)
install(FILES ${PROJECT_BINARY_DIR}/quorvane.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${QUORVANE_DATA_DIR}/quorvane.bash-completion
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME quorvane)
install(FILES ${PROJECT_SOURCE_DIR}/docs/scenario-format.md ${QUORVANE_DATA_DIR}/quorvane-scenario.schema.json
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quorvane)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quorvane/examples FILES_MATCHING PATTERN "*.json")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvane)
set(CPACK_PACKAGE_VENDOR "The Quorvane developers")
set(CPACK_PACKAGE_CONTACT "The Quorvane developers <quorvane@users.noreply.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
    "A teaching tool: pick a zero-, first- or second-order system, or one near\n\
resonance, drag the sliders for gain, time constant, natural frequency and\n\
damping, and watch the plot and the equation redraw at once.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps names the runtime libraries (Qt, QCustomPlot, the C++ runtime); Debian's
# libqt6gui6 carries the X11 platform plugin itself. The fonts cover τ, ω, ζ and the mono label.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core, fonts-liberation")

include(CPack)
