# What a game master at the table meets: panels that scroll, quick clicks,
# titles, the status bar, centred windows and screen readers.
quelvard_qtest(test_mesa SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_mesa.cpp ${CMAKE_CURRENT_LIST_DIR}/principal_comun.h
               LIBS quelvard_ui)
