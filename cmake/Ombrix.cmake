# ob_library(<target> LINKS <libs...>)
# One static library of all .cpp/.h files of the calling folder (main.cpp excluded).
function(ob_library name)
  cmake_parse_arguments(A "" "" "LINKS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  if(NOT srcs)
    # A folder whose first code has not arrived yet still links like the finished one.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
    target_link_libraries(${name} INTERFACE ${A_LINKS})
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
  target_link_libraries(${name} PUBLIC ${A_LINKS})
  ob_precompile_qt(${name})
endfunction()

# Parsing the Qt headers is a good part of every compile; a library parses them once.
# Widget headers join only where the library links Qt Widgets, so the domain stays free of them.
function(ob_precompile_qt name)
  if(OB_NO_PCH)
    return()
  endif()
  set(headers <QtCore/QtCore> <algorithm> <functional> <memory> <optional> <vector>)
  get_target_property(links ${name} LINK_LIBRARIES)
  set(closure ${links})
  set(seen "")
  while(closure)
    list(POP_FRONT closure lib)
    if(lib IN_LIST seen OR NOT TARGET ${lib})
      continue()
    endif()
    list(APPEND seen ${lib})
    if(lib STREQUAL "Qt6::Widgets")
      list(APPEND headers <QtGui/QtGui> <QtWidgets/QtWidgets>)
      break()
    endif()
    get_target_property(more ${lib} INTERFACE_LINK_LIBRARIES)
    if(more)
      list(APPEND closure ${more})
    endif()
  endwhile()
  target_precompile_headers(${name} PRIVATE ${headers})
endfunction()

# ob_tests(<name> [GUI] LINKS <libs...>)
# One test program of all tests/*.cpp of the calling folder, registered with CTest.
# GUI tests get a QApplication on the offscreen platform, the others a QCoreApplication.
function(ob_tests name)
  cmake_parse_arguments(A "GUI" "" "LINKS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.h)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name}_tests ${srcs})
  if(A_GUI)
    set(testmain ob_testmain_gui)
  else()
    set(testmain ob_testmain_core)
  endif()
  target_link_libraries(${name}_tests PRIVATE ${A_LINKS} ${testmain} GTest::gtest GTest::gmock)
  # One way of printing Qt values in every source of the program (differing PrintTo overloads
  # across sources of one program would break the one-definition rule).
  target_compile_options(${name}_tests PRIVATE -include ${CMAKE_SOURCE_DIR}/testsupport/QtTestPrinters.h)
  target_compile_definitions(${name}_tests PRIVATE
    OB_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/tests/data"
    OB_SOURCE_DATA="${CMAKE_SOURCE_DIR}/data"
    OB_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
  gtest_discover_tests(${name}_tests
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
  # The program once as a whole as well: a test that passes only when it runs alone is a fault.
  add_test(NAME ${name}_tests.whole COMMAND ${name}_tests)
  # Some programs start the main program dozens of times; their whole run takes longer than any
  # single test.
  set_tests_properties(${name}_tests.whole PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 2400)
endfunction()

# ob_program(<target> SOURCES <main.cpp...> LINKS <libs...>)
function(ob_program name)
  cmake_parse_arguments(A "" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LINKS})
  # A program runs from its build folder as from an installed one: building it alone gives the
  # whole data folder beside it, the written print templates included.
  add_dependencies(${name} ob_shipped_data)
  install(TARGETS ${name} RUNTIME DESTINATION bin)
endfunction()
