# The combat journal window, recovery at start-up, and a real process killed mid-fight.
quelvard_qtest(test_diario_combate SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_diario_combate.cpp
               ${CMAKE_CURRENT_LIST_DIR}/principal_comun.h LIBS quelvard_ui)
