# The window-free core cannot reach a window. Its libraries link no Qt Gui or Widgets, and a folder of
# headers placed before every other include folder of a core target answers, with a compile error:
#  - the Gui, Widgets and PrintSupport headers (a widget header reached by any spelling, <QWidget> or
#    <QtWidgets/QWidget>, ends in one of these);
#  - every header of a windows folder (ui/, forms/, dialogos/), under its own include path.
# So a core source that includes a window fails to compile, naming the header. The mirror is made again
# whenever a windows header is added or removed.
set(PELLURIX_BARREIRA_MENSAGEM "pertence as janelas: o nucleo sem janelas nao pode inclui-lo")

function(pellurix_barreira_nucleo)
  set(barreira ${CMAKE_BINARY_DIR}/barreira_nucleo)
  file(REMOVE_RECURSE ${barreira})
  foreach(qt QtGui/qtguiglobal.h QtWidgets/qtwidgetsglobal.h QtPrintSupport/qtprintsupportglobal.h)
    file(WRITE ${barreira}/${qt} "#error \"${qt} ${PELLURIX_BARREIRA_MENSAGEM}\"\n")
  endforeach()
  file(GLOB_RECURSE janelas CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/src/*.h)
  list(FILTER janelas INCLUDE REGEX "(^|/)(ui|forms|dialogos)/")
  list(FILTER janelas EXCLUDE REGEX "/tests/")
  foreach(h ${janelas})
    file(WRITE ${barreira}/${h} "#error \"${h} ${PELLURIX_BARREIRA_MENSAGEM}\"\n")
  endforeach()
  get_property(nucleos GLOBAL PROPERTY PELLURIX_NUCLEOS)
  foreach(alvo ${nucleos})
    target_include_directories(${alvo} BEFORE PRIVATE ${barreira})
  endforeach()

  # The proof that the wall holds: sources that include a widget and a window header, built on demand
  # by the test below as if they were core sources.
  if(PELLURIX_TESTS)
    foreach(caso widget janela)
      add_library(prova_nucleo_${caso} OBJECT EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/cmake/prova_nucleo_${caso}.cpp)
      target_link_libraries(prova_nucleo_${caso} PRIVATE pellurix_shared)
      target_include_directories(prova_nucleo_${caso} BEFORE PRIVATE ${barreira})
      add_test(NAME NucleoSemJanelas.Incluir_${caso}_NaoCompila
        COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target prova_nucleo_${caso})
      set_tests_properties(NucleoSemJanelas.Incluir_${caso}_NaoCompila PROPERTIES
        PASS_REGULAR_EXPRESSION "${PELLURIX_BARREIRA_MENSAGEM}" RESOURCE_LOCK pellurix_build TIMEOUT 300)
    endforeach()
  endif()
endfunction()
