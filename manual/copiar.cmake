# Makes DESTINO an exact copy of the files listed in LISTA (paths relative to
# ORIGEN, separated by semicolons): what is no longer listed goes.
file(READ ${LISTA} archivos)
string(STRIP "${archivos}" archivos)
file(REMOVE_RECURSE ${DESTINO})
file(MAKE_DIRECTORY ${DESTINO})
foreach(archivo ${archivos})
  get_filename_component(carpeta ${DESTINO}/${archivo} DIRECTORY)
  file(COPY ${ORIGEN}/${archivo} DESTINATION ${carpeta})
endforeach()
