add_qt_test(NAME test_pcprocadd SOURCES test_pcprocadd.cpp LIBS vellox_gui LABELS processor)
add_qt_test(NAME test_pcprocedit SOURCES test_pcprocedit.cpp LIBS vellox_gui LABELS processor)
