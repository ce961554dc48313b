add_qt_test(NAME test_configfile SOURCES test_configfile.cpp LIBS vellox_core LABELS storage)
add_qt_test(NAME test_datafolder SOURCES test_datafolder.cpp LIBS vellox_core LABELS storage)
add_qt_test(NAME test_platform SOURCES test_platform.cpp LIBS vellox_gui LABELS storage)
add_qt_test(NAME test_atomicfile SOURCES test_atomicfile.cpp LIBS vellox_core LABELS storage)
