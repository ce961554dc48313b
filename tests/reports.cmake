add_qt_test(NAME test_reporthelpers SOURCES test_reporthelpers.cpp LIBS vellox_core LABELS reports)
add_qt_test(NAME test_reportdocuments SOURCES test_reportdocuments.cpp reports_support.h LIBS vellox_core LABELS reports)
add_qt_test(NAME test_reportrun SOURCES test_reportrun.cpp reports_support.h LIBS vellox_core LABELS reports)
# The conversion library's web engine needs a widget application.
add_qt_test(NAME test_reportpdf SOURCES test_reportpdf.cpp reports_support.h pdf_support.h
  LIBS vellox_core Qt5::Widgets LABELS reports)
add_qt_test(NAME test_printdialog SOURCES test_printdialog.cpp reports_support.h pdf_support.h LIBS vellox_gui LABELS reports)
# The external setting's stop runs the real htmlpress.
target_compile_definitions(test_printdialog PRIVATE HTMLPRESS_BIN="$<TARGET_FILE:htmlpress>")
add_dependencies(test_printdialog htmlpress)
add_qt_test(NAME test_registers SOURCES test_registers.cpp reports_support.h LIBS vellox_core LABELS reports)
# Page numbers and document data on a finished PDF (Qt's PDF writer makes the input).
add_qt_test(NAME test_pdffinish SOURCES test_pdffinish.cpp pdf_support.h LIBS vellox_core LABELS reports)
