# One helper per kind of test, so a test folder stays a list of three-line entries.
# Every test runs with a HOME and XDG folders of its own (casa_temporal.sh), so
# ctest alone never touches the user's folders.
set(QUELVARD_CASA_TEMPORAL ${CMAKE_CURRENT_LIST_DIR}/casa_temporal.sh)

# GoogleTest suite of the Qt-free core.
function(quelvard_gtest nombre)
  cmake_parse_arguments(P "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${nombre} ${P_SOURCES})
  target_link_libraries(${nombre} PRIVATE ${P_LIBS} quelvard_pruebas GTest::gtest GTest::gtest_main)
  add_test(NAME ${nombre} COMMAND bash ${QUELVARD_CASA_TEMPORAL} $<TARGET_FILE:${nombre}>)
  set_tests_properties(${nombre} PROPERTIES TIMEOUT 300 LABELS core)
endfunction()

# Qt Test suite that drives real windows on the offscreen platform.
function(quelvard_qtest nombre)
  cmake_parse_arguments(P "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${nombre} ${P_SOURCES})
  target_link_libraries(${nombre} PRIVATE ${P_LIBS} quelvard_pruebas_ui Qt6::Test Qt6::Widgets)
  add_test(NAME ${nombre} COMMAND bash ${QUELVARD_CASA_TEMPORAL} $<TARGET_FILE:${nombre}>)
  set_tests_properties(${nombre} PROPERTIES TIMEOUT 300 LABELS ui
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_QPA_FONTDIR=/usr/share/fonts/truetype/dejavu")
endfunction()
