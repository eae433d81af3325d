# The core's Windows-1252 codec against Qt's converter, where texts cross into QString.
quelvard_qtest(test_win1252 SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_win1252.cpp LIBS quelvard_ui quelvard_win1252)
