add_qt_test(NAME test_risk SOURCES test_risk.cpp LIBS vellox_core LABELS risk)
add_qt_test(NAME test_risksection SOURCES test_risksection.cpp LIBS vellox_gui LABELS risk)
add_qt_test(NAME test_activityfiles SOURCES test_activityfiles.cpp LIBS vellox_gui LABELS risk)
