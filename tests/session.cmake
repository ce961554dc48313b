add_qt_test(NAME test_session SOURCES test_session.cpp LIBS vellox_core LABELS session)
add_qt_test(NAME test_commandhost SOURCES test_commandhost.cpp LIBS vellox_gui LABELS session)
add_qt_test(NAME test_activitylist SOURCES test_activitylist.cpp LIBS vellox_core LABELS session)
