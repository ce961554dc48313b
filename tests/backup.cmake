add_qt_test(NAME test_zip SOURCES test_zip.cpp LIBS vellox_core LABELS backup)
add_qt_test(NAME test_zipinterop SOURCES test_zipinterop.cpp LIBS vellox_core LABELS backup)
add_qt_test(NAME test_backup SOURCES test_backup.cpp LIBS vellox_core LABELS backup)
add_qt_test(NAME test_backupdialog SOURCES test_backupdialog.cpp LIBS vellox_gui LABELS backup)
