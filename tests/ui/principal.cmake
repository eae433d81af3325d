# The main window, its small windows, the splash and the start-up sequence.
foreach(suite test_interfaz test_interfaz_archivo test_splash test_dialogos_principal)
  quelvard_qtest(${suite} SOURCES ${CMAKE_CURRENT_LIST_DIR}/${suite}.cpp ${CMAKE_CURRENT_LIST_DIR}/principal_comun.h
                 LIBS quelvard_ui)
endforeach()
