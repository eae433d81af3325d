# The game master's own table files: the console using them, "Tablas en uso…"
# and the start-up message about refused files.
quelvard_qtest(test_tablas_propias
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_tablas_propias.cpp ${CMAKE_CURRENT_LIST_DIR}/principal_comun.h
  LIBS quelvard_ui quelvard_tablas_lectura quelvard_tablas_escritura)
