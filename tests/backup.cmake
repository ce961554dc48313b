add_qt_test(NAME test_zip SOURCES test_zip.cpp LIBS vellox_core LABELS backup)
add_qt_test(NAME test_zipinterop SOURCES test_zipinterop.cpp LIBS vellox_core LABELS backup)
add_qt_test(NAME test_backup SOURCES test_backup.cpp LIBS vellox_core LABELS backup)
add_qt_test(NAME test_backupdialog SOURCES test_backupdialog.cpp LIBS vellox_gui LABELS backup)
add_qt_test(NAME test_restorerecovery SOURCES test_restorerecovery.cpp LIBS vellox_core LABELS backup)

# The child process that the recovery test kills in the middle of a restore.
add_executable(vellox_restore_helper restore_helper.cpp)
target_link_libraries(vellox_restore_helper PRIVATE vellox_core)
set_target_properties(vellox_restore_helper PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
target_compile_definitions(test_restorerecovery PRIVATE VELLOX_RESTORE_HELPER="$<TARGET_FILE:vellox_restore_helper>")
add_dependencies(test_restorerecovery vellox_restore_helper)
