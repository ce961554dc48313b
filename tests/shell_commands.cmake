add_qt_test(NAME test_maincommands SOURCES test_maincommands.cpp LIBS vellox_gui LABELS shell)
