# vellox-cli, run as a process: every command on a data folder made by the program's own saves.
add_qt_test(NAME test_cli SOURCES test_cli.cpp cli_support.h audit_support.h pdf_support.h
  LIBS vellox_gui LABELS cli)
add_qt_test(NAME test_clicheck SOURCES test_clicheck.cpp cli_support.h audit_support.h
  LIBS vellox_core LABELS cli)
foreach(t test_cli test_clicheck)
  target_compile_definitions(${t} PRIVATE VELLOX_CLI="$<TARGET_FILE:vellox-cli>" HTMLPRESS_BIN="$<TARGET_FILE:htmlpress>"
    VELLOX_EXPECTED_VERSION="${PROJECT_VERSION}")
  add_dependencies(${t} vellox-cli htmlpress)
endforeach()
