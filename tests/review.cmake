add_qt_test(NAME test_reviewrules SOURCES test_reviewrules.cpp LIBS vellox_core LABELS review)
add_qt_test(NAME test_reviewdialogs SOURCES test_reviewdialogs.cpp LIBS vellox_gui LABELS review)
