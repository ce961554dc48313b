add_qt_test(NAME test_inputfilter SOURCES test_inputfilter.cpp LIBS vellox_gui LABELS shell)
add_qt_test(NAME test_clients SOURCES test_clients.cpp LIBS vellox_gui LABELS shell)
add_qt_test(NAME test_login SOURCES test_login.cpp LIBS vellox_gui LABELS shell)
add_qt_test(NAME test_screenfit SOURCES test_screenfit.cpp LIBS vellox_gui LABELS shell)
