# quelvard-tablas as a process: exportar into a fresh folder, comprobar it
# (exit 0); exportar again leaves an edited file (exit 1); a bad file makes
# comprobar exit 1; misuse, a missing folder among it, exits 2.
file(REMOVE_RECURSE ${CARPETA})
execute_process(COMMAND ${PROGRAMA} exportar ${CARPETA} RESULT_VARIABLE r OUTPUT_VARIABLE o)
if(NOT r EQUAL 0 OR NOT EXISTS ${CARPETA}/LEEME.txt OR NOT EXISTS ${CARPETA}/criticos-grandes-criaturas.csv)
  message(FATAL_ERROR "exportar: ${r} ${o}")
endif()
execute_process(COMMAND ${PROGRAMA} comprobar ${CARPETA} RESULT_VARIABLE r OUTPUT_VARIABLE o)
if(NOT r EQUAL 0 OR NOT o MATCHES "23 tablas de archivo, 0 con errores")
  message(FATAL_ERROR "comprobar: ${r} ${o}")
endif()
# Again: every file is already there as it would be written.
execute_process(COMMAND ${PROGRAMA} exportar ${CARPETA} RESULT_VARIABLE r OUTPUT_VARIABLE o)
if(NOT r EQUAL 0 OR NOT o MATCHES "Ya estaban, iguales")
  message(FATAL_ERROR "exportar otra vez: ${r} ${o}")
endif()
file(WRITE ${CARPETA}/ataque-daga.csv "Total\n")
# An edited file is never replaced unless asked.
execute_process(COMMAND ${PROGRAMA} exportar ${CARPETA} RESULT_VARIABLE r ERROR_VARIABLE e)
file(READ ${CARPETA}/ataque-daga.csv quedo)
if(NOT r EQUAL 1 OR NOT e MATCHES "ataque-daga.csv: ya existe" OR NOT quedo STREQUAL "Total\n")
  message(FATAL_ERROR "exportar sobre un archivo editado: ${r} ${e}")
endif()
execute_process(COMMAND ${PROGRAMA} comprobar ${CARPETA} RESULT_VARIABLE r OUTPUT_VARIABLE o)
if(NOT r EQUAL 1 OR NOT o MATCHES "ataque-daga.csv:1:2: la cabecera debe decir")
  message(FATAL_ERROR "comprobar con errores: ${r} ${o}")
endif()
execute_process(COMMAND ${PROGRAMA} comprobar ${CARPETA}/no-existe RESULT_VARIABLE r ERROR_VARIABLE e)
if(NOT r EQUAL 2 OR NOT e MATCHES "no existe esa carpeta")
  message(FATAL_ERROR "comprobar sin carpeta: ${r} ${e}")
endif()
execute_process(COMMAND ${PROGRAMA} RESULT_VARIABLE r ERROR_VARIABLE e)
if(NOT r EQUAL 2 OR NOT e MATCHES "uso: quelvard-tablas")
  message(FATAL_ERROR "sin orden: ${r} ${e}")
endif()
# The odds of one attack, as a game master would ask for them.
execute_process(COMMAND ${PROGRAMA} probabilidades --arma "espada ancha" --ta 9 --bo 80 --bd 30 --estado aturdido
                RESULT_VARIABLE r OUTPUT_VARIABLE o)
if(NOT r EQUAL 0 OR NOT o MATCHES "Espada Ancha +9 " OR NOT o MATCHES "Espada Ancha, TA 9: hasta [0-9]+: sin efecto")
  message(FATAL_ERROR "probabilidades: ${r} ${o}")
endif()
# Passed: nothing of it is left in the build tree (a failure leaves the folder to look at).
file(REMOVE_RECURSE ${CARPETA})
