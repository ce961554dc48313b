# Another user on another machine: the second process of the team tests.
add_executable(vellox_team_helper team_helper.cpp)
target_link_libraries(vellox_team_helper PRIVATE vellox_testhome vellox_core)
set_target_properties(vellox_team_helper PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)

add_qt_test(NAME test_team SOURCES test_team.cpp team_support.h LIBS vellox_core LABELS team)
add_qt_test(NAME test_teamwindow SOURCES test_teamwindow.cpp team_support.h LIBS vellox_gui LABELS team)
add_qt_test(NAME test_teamnetwork SOURCES test_teamnetwork.cpp team_support.h LIBS vellox_core LABELS team)
foreach(t test_team test_teamwindow test_teamnetwork)
  target_compile_definitions(${t} PRIVATE VELLOX_TEAM_HELPER="$<TARGET_FILE:vellox_team_helper>")
  add_dependencies(${t} vellox_team_helper)
endforeach()
