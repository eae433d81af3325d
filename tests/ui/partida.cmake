# The working folder of an installed console.
quelvard_qtest(test_carpeta_partida SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_carpeta_partida.cpp LIBS quelvard_ui)
