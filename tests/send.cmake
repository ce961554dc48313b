add_qt_test(NAME test_mailclient SOURCES test_mailclient.cpp LIBS vellox_core LABELS send)
add_qt_test(NAME test_reportmail SOURCES test_reportmail.cpp send_support.h LIBS vellox_core LABELS send)
add_qt_test(NAME test_senddialog SOURCES test_senddialog.cpp reports_support.h send_support.h
  LIBS vellox_gui LABELS send)
