add_qt_test(NAME test_editorrules SOURCES test_editorrules.cpp LIBS vellox_core LABELS editor)
add_qt_test(NAME test_respprocadd SOURCES test_respprocadd.cpp LIBS vellox_gui LABELS editor)
add_qt_test(NAME test_respprocedit SOURCES test_respprocedit.cpp LIBS vellox_gui LABELS editor)
