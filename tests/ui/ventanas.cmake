# The wizard, the number dialog, the template editor and the generation window.
foreach(suite test_ventana_grupo test_ventana_patrones test_ventana_generacion)
  quelvard_qtest(${suite} SOURCES ${CMAKE_CURRENT_LIST_DIR}/${suite}.cpp ${CMAKE_CURRENT_LIST_DIR}/test_ventana_comun.h
                 LIBS quelvard_ui)
endforeach()
