# The windows beside the fight and the hints that explain it.
quelvard_qtest(test_vista_jugadores SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_vista_jugadores.cpp
               ${CMAKE_CURRENT_LIST_DIR}/principal_comun.h LIBS quelvard_ui)
# The players' view on the network: the window, the page and the server's limits.
quelvard_qtest(test_vista_red SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_vista_red.cpp
               ${CMAKE_CURRENT_LIST_DIR}/principal_comun.h ${CMAKE_CURRENT_LIST_DIR}/vista_red_comun.h LIBS quelvard_ui)
# The same page in Debian's Chromium, driven by python3-selenium: the console
# of vista_red_programa.cpp serves it on 127.0.0.1 and takes commands from the
# script, which saves the page at 390 and 1024 pixels wide into vista-red/.
add_executable(vista_red_programa ${CMAKE_CURRENT_LIST_DIR}/vista_red_programa.cpp
               ${CMAKE_CURRENT_LIST_DIR}/principal_comun.h ${CMAKE_CURRENT_LIST_DIR}/vista_red_comun.h)
target_link_libraries(vista_red_programa PRIVATE quelvard_ui Qt6::Test)
add_test(NAME vista_red_navegador
         COMMAND bash ${QUELVARD_CASA_TEMPORAL} /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/vista_red_navegador.py
                 $<TARGET_FILE:vista_red_programa> ${CMAKE_BINARY_DIR}/vista-red)
set_tests_properties(vista_red_navegador PROPERTIES TIMEOUT 300 LABELS ui
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_QPA_FONTDIR=/usr/share/fonts/truetype/dejavu")
