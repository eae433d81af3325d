# Every library of the program is made by quelvard_biblioteca, so that each
# one shows its users its own headers and nothing else: the layering the
# README draws is then kept by the compiler, not by review.
#
#   quelvard_biblioteca(<nombre> [SHARED]
#     SOURCES  a.cpp ...        (none: a library of headers only)
#     HEADERS  a.h ...          its door, included as "<folder>/a.h"
#     INTERNAS b.h ...          headers only its own sources include, as "<folder>/b.h"
#     PUBLIC   <libraries>      what its headers need
#     PRIVATE  <libraries>)     what only its sources need
#
# <folder> is the library's folder under the sources ("engine", "ui/base").
# The headers are reached through links in <build>/cabeceras/<nombre>/, one
# per header named: a header left out of the list is not found, and every
# file named must be there, or the configuration stops.
function(quelvard_biblioteca nombre)
  cmake_parse_arguments(P "SHARED" "" "SOURCES;HEADERS;INTERNAS;PUBLIC;PRIVATE" ${ARGN})
  file(RELATIVE_PATH carpeta ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  foreach(archivo ${P_SOURCES} ${P_HEADERS} ${P_INTERNAS})
    if(NOT IS_ABSOLUTE ${archivo} AND NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${archivo})
      message(FATAL_ERROR "${nombre}: falta ${carpeta}/${archivo}")
    endif()
  endforeach()

  set(puerta ${PROJECT_BINARY_DIR}/cabeceras/${nombre})
  set(internas ${PROJECT_BINARY_DIR}/cabeceras/${nombre}.internas)
  quelvard_enlazar_cabeceras(${puerta} ${carpeta} ${P_HEADERS})
  quelvard_enlazar_cabeceras(${internas} ${carpeta} ${P_INTERNAS})

  if(P_SOURCES)
    set(tipo STATIC)
    if(P_SHARED)
      set(tipo SHARED)
    endif()
    add_library(${nombre} ${tipo} ${P_SOURCES} ${P_HEADERS} ${P_INTERNAS})
    target_include_directories(${nombre} PUBLIC ${puerta})
    if(P_INTERNAS)
      target_include_directories(${nombre} PRIVATE ${internas})
    endif()
    target_link_libraries(${nombre} PUBLIC ${P_PUBLIC} PRIVATE ${P_PRIVATE})
  else()
    if(P_INTERNAS OR P_PRIVATE)
      message(FATAL_ERROR "${nombre}: una biblioteca de cabeceras no tiene nada interno")
    endif()
    add_library(${nombre} INTERFACE ${P_HEADERS})
    target_include_directories(${nombre} INTERFACE ${puerta})
    target_link_libraries(${nombre} INTERFACE ${P_PUBLIC})
  endif()
endfunction()

# Links <destino>/<carpeta>/<h> to each source header <h>; the folder is made
# anew, so a header taken off a list stops being found at the next configuration.
function(quelvard_enlazar_cabeceras destino carpeta)
  file(REMOVE_RECURSE ${destino})
  foreach(cabecera ${ARGN})
    get_filename_component(dentro ${destino}/${carpeta}/${cabecera} DIRECTORY)
    file(MAKE_DIRECTORY ${dentro})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${cabecera} ${destino}/${carpeta}/${cabecera} SYMBOLIC)
  endforeach()
endfunction()
