add_qt_test(NAME test_export SOURCES test_export.cpp export_support.h LIBS vellox_core LABELS export)
add_qt_test(NAME test_exportdialog SOURCES test_exportdialog.cpp export_support.h LIBS vellox_gui LABELS export)
