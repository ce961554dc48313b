# The Debian package: `make package` builds build/vellox_<version>_amd64.deb with the three
# programs, the manual page of vellox-cli, the menu entry and the icon in the hicolor theme.
# The package is made from a finished build (`make package`, the package test); installing need
# not check every test target again first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
install(TARGETS vellox htmlpress vellox-cli RUNTIME DESTINATION bin)

# The manual page of vellox-cli, made from its "--help" whenever the program is built anew.
find_program(HELP2MAN help2man)
find_program(GZIP gzip)
if(NOT HELP2MAN)
  message(FATAL_ERROR "help2man is missing: run scripts/install-deps.sh")
endif()
set(VELLOX_CLI_MAN ${CMAKE_BINARY_DIR}/man/vellox-cli.1.gz)
add_custom_command(OUTPUT ${VELLOX_CLI_MAN}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
  COMMAND ${CMAKE_COMMAND} -DHELP2MAN=${HELP2MAN} -DGZIP=${GZIP} -DPROGRAM=$<TARGET_FILE:vellox-cli>
          -DINCLUDE=${CMAKE_CURRENT_LIST_DIR}/vellox-cli.h2m -DOUTPUT=${VELLOX_CLI_MAN}
          -P ${CMAKE_CURRENT_LIST_DIR}/ManPage.cmake
  DEPENDS vellox-cli ${CMAKE_CURRENT_LIST_DIR}/vellox-cli.h2m ${CMAKE_CURRENT_LIST_DIR}/ManPage.cmake
  COMMENT "Manual page of vellox-cli"
  VERBATIM)
add_custom_target(manpages ALL DEPENDS ${VELLOX_CLI_MAN})
install(FILES ${VELLOX_CLI_MAN} DESTINATION share/man/man1)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/vellox.desktop DESTINATION share/applications)
foreach(size 48 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/src/ui/icons/vellox-${size}.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME vellox.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/src/ui/icons/vellox.svg DESTINATION share/icons/hicolor/scalable/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vellox)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Norvane)
set(CPACK_PACKAGE_CONTACT "Norvane <service@norvane.de>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Verzeichnis von Verarbeitungstätigkeiten nach Art. 30 DS-GVO")
set(CPACK_PACKAGE_DESCRIPTION
  "Vellox führt das Verzeichnis von Verarbeitungstätigkeiten für beliebig viele Mandanten, mit\nVersionen, Risikobewertung, gemeinsamen Daten und gedruckten Berichten. htmlpress wandelt\neine HTML-Datei in PDF um. vellox-cli druckt, exportiert, prüft und sichert ohne Fenster,\nfür Administratoren und geplante Aufgaben.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.norvane.de/vellox/")
# The conversion library is looked for at run time, as without the package. libzip is linked
# statically (see src/CMakeLists.txt); its own libraries are named instead of libzip4.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libqt5core5a (>= 5.15), libqt5gui5 (>= 5.15), libqt5widgets5 (>= 5.15), libqt5network5 (>= 5.15), libsodium23, libjpeg62-turbo, zlib1g, libbz2-1.0, libgnutls30, libnettle8, libssl3, libxlsxwriter4, libqpdf29, libhyphen0, hyphen-de, fonts-liberation2, libc6, libstdc++6")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
include(CPack)
