# A stand-in for the conversion library that records the settings it is given.
add_library(fake_wkhtmltox SHARED fake_wkhtmltox.cpp)
set_target_properties(fake_wkhtmltox PROPERTIES
  LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/fake
  CXX_VISIBILITY_PRESET hidden)

add_qt_test(NAME test_htmltopdf SOURCES test_htmltopdf.cpp pdf_support.h
  LIBS vellox_core Qt5::Widgets LABELS pdf)
target_compile_definitions(test_htmltopdf PRIVATE FAKE_WKHTMLTOX="$<TARGET_FILE:fake_wkhtmltox>")
add_dependencies(test_htmltopdf fake_wkhtmltox)

add_qt_test(NAME test_htmlpress
  SOURCES test_htmlpress.cpp pdf_support.h
          ${PROJECT_SOURCE_DIR}/src/htmlpress/ParamData.cpp
          ${PROJECT_SOURCE_DIR}/src/htmlpress/UnHtmlpress.cpp
  LIBS vellox_gui LABELS pdf)
target_compile_definitions(test_htmlpress PRIVATE HTMLPRESS_BIN="$<TARGET_FILE:htmlpress>")
add_dependencies(test_htmlpress htmlpress)

# The report in parts: the htmlpress workers, the join, the outline, stop and failures.
add_qt_test(NAME test_pdfparts SOURCES test_pdfparts.cpp reports_support.h pdf_support.h
  LIBS vellox_core Qt5::Widgets LABELS pdf)
target_compile_definitions(test_pdfparts PRIVATE HTMLPRESS_BIN="$<TARGET_FILE:htmlpress>")
add_dependencies(test_pdfparts htmlpress)
