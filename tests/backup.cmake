add_qt_test(NAME test_zip SOURCES test_zip.cpp LIBS vellox_core LABELS backup)
