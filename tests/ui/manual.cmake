# "Ayuda" > "Manual" (F1). The desktop's "open" action, which the suite
# records with an xdg-open of its own, is there only on a real window system:
# Qt's offscreen platform has none, so this suite runs on a virtual X display.
add_executable(test_ayuda_manual ${CMAKE_CURRENT_LIST_DIR}/test_ayuda_manual.cpp ${CMAKE_CURRENT_LIST_DIR}/principal_comun.h)
target_link_libraries(test_ayuda_manual PRIVATE quelvard_ui Qt6::Test Qt6::Widgets)
add_test(NAME test_ayuda_manual
         COMMAND bash ${QUELVARD_CASA_TEMPORAL} xvfb-run -a -s "-screen 0 1024x768x24" $<TARGET_FILE:test_ayuda_manual>)
set(entorno "QT_QPA_PLATFORM=xcb")
if(QUELVARD_SANITIZE)
  # Two findings in the system's libraries that xcb loads, not in ours:
  # libxkbcommon-x11 gives strndup a name that is not NUL-terminated, with its
  # right length, which strict_string_checks does not allow; libdbus keeps one
  # buffer to the end (xcb.supp).
  list(APPEND entorno "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=0"
       "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/xcb.supp")
endif()
set_tests_properties(test_ayuda_manual PROPERTIES TIMEOUT 300 LABELS ui ENVIRONMENT "${entorno}")
