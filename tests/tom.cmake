add_qt_test(NAME test_rtf SOURCES test_rtf.cpp LIBS vellox_core LABELS tom)
add_qt_test(NAME test_rtftohtml SOURCES test_rtftohtml.cpp LIBS vellox_core LABELS tom)
add_qt_test(NAME test_tomdocument SOURCES test_tomdocument.cpp LIBS vellox_core LABELS tom)
add_qt_test(NAME test_tomfiles SOURCES test_tomfiles.cpp LIBS vellox_core LABELS tom)
