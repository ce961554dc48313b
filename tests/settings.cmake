add_qt_test(NAME test_settings SOURCES test_settings.cpp LIBS vellox_gui LABELS settings)
add_qt_test(NAME test_errorreport SOURCES test_errorreport.cpp LIBS vellox_gui LABELS settings)

# A small program that installs the crash handler as Vellox does and then crashes.
add_executable(vellox_crash_helper crash_helper.cpp)
target_link_libraries(vellox_crash_helper PRIVATE vellox_gui)
set_target_properties(vellox_crash_helper PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
target_compile_definitions(test_errorreport PRIVATE VELLOX_CRASH_HELPER="$<TARGET_FILE:vellox_crash_helper>")
add_dependencies(test_errorreport vellox_crash_helper)
