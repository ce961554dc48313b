add_qt_test(NAME test_mainwindow SOURCES test_mainwindow.cpp LIBS vellox_gui LABELS shell)
