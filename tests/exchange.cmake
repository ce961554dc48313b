add_qt_test(NAME test_exchange SOURCES test_exchange.cpp LIBS vellox_core LABELS exchange)
target_compile_definitions(test_exchange PRIVATE VELLOX_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
add_qt_test(NAME test_activityimport SOURCES test_activityimport.cpp LIBS vellox_core LABELS exchange)
target_compile_definitions(test_activityimport PRIVATE VELLOX_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
