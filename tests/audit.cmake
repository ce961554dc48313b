add_qt_test(NAME test_auditrules SOURCES test_auditrules.cpp audit_support.h reports_support.h LIBS vellox_core
  LABELS audit)
add_qt_test(NAME test_auditcommands SOURCES test_auditcommands.cpp audit_support.h LIBS vellox_gui LABELS audit)
