# The windows beside the fight and the hints that explain it.
quelvard_qtest(test_vista_jugadores SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_vista_jugadores.cpp
               ${CMAKE_CURRENT_LIST_DIR}/principal_comun.h LIBS quelvard_ui)
# The players' view on the network: the window, the page and the server's limits.
quelvard_qtest(test_vista_red SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_vista_red.cpp
               ${CMAKE_CURRENT_LIST_DIR}/principal_comun.h LIBS quelvard_ui)
