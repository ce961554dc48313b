add_qt_test(NAME test_update SOURCES test_update.cpp LIBS vellox_core LABELS update)
target_compile_definitions(test_update PRIVATE
  VELLOX_EXPECTED_VERSION="${PROJECT_VERSION}"
  VELLOX_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
add_qt_test(NAME test_updatedialog SOURCES test_updatedialog.cpp LIBS vellox_gui LABELS update)
add_qt_test(NAME test_info SOURCES test_info.cpp LIBS vellox_gui LABELS update)

# The package as a user's system gets it (cpack, dpkg-deb, desktop-file-validate).
add_test(NAME test_package
  COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/check-package.sh ${CMAKE_BINARY_DIR} ${PROJECT_VERSION})
set_tests_properties(test_package PROPERTIES LABELS update TIMEOUT 300)
