add_qt_test(NAME test_departments SOURCES test_departments.cpp LIBS vellox_core LABELS commondata)
add_qt_test(NAME test_subcontractors SOURCES test_subcontractors.cpp LIBS vellox_core LABELS commondata)
add_qt_test(NAME test_commondatadialogs SOURCES test_commondatadialogs.cpp LIBS vellox_gui LABELS commondata)
