# Shared build rules: every target of ours compiles with the same warnings and Qt settings.

set(CMAKE_AUTOMOC ON)

set(CORVANE_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
    -Wcast-align -Woverloaded-virtual -Wimplicit-fallthrough -Werror)

function(corvane_warnings target)
  target_compile_options(${target} PRIVATE ${CORVANE_WARNINGS})
endfunction()

# corvane_library(name SOURCES ... DEPS ... [PCH ...])
# One static library per subsystem folder, with precompiled Qt headers.
function(corvane_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PCH" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  if(ARG_PCH)
    target_precompile_headers(${name} PRIVATE ${ARG_PCH})
  else()
    target_precompile_headers(${name} PRIVATE <QString> <QStringList> <QHash> <QDate> <QDateTime>
                              <vector> <memory> <functional>)
  endif()
  corvane_warnings(${name})
endfunction()

# corvane_test(name [GUI] SOURCES ... DEPS ...): one GoogleTest program per subsystem folder;
# GUI programs run a QApplication (offscreen), the others a QCoreApplication.
function(corvane_test name)
  cmake_parse_arguments(ARG "GUI" "" "SOURCES;DEPS" ${ARGN})
  if(ARG_GUI)
    set(main ${PROJECT_SOURCE_DIR}/tests/support/main_gui.cpp)
  else()
    set(main ${PROJECT_SOURCE_DIR}/tests/support/main_core.cpp)
  endif()
  add_executable(${name} ${ARG_SOURCES} ${main})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} testsupport GTest::gtest GTest::gmock)
  target_precompile_headers(${name} PRIVATE <QString> <QDate> <gtest/gtest.h> <vector> <memory>
                            ${PROJECT_SOURCE_DIR}/tests/support/qt_printers.h)
  corvane_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
                       PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# corvane_run_files(target folder COMMENT text FILES ...): the target (built by default) copies
# the files into the run folder's `folder`; a file is copied again only when its source changed.
function(corvane_run_files target folder)
  cmake_parse_arguments(ARG "" "COMMENT" "FILES" ${ARGN})
  set(copied)
  foreach(src ${ARG_FILES})
    get_filename_component(name ${src} NAME)
    set(dst ${CORVANE_RUN_DIR}/${folder}/${name})
    add_custom_command(OUTPUT ${dst}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CORVANE_RUN_DIR}/${folder}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${src} ${dst}
      DEPENDS ${src}
      VERBATIM)
    list(APPEND copied ${dst})
  endforeach()
  add_custom_target(${target} ALL DEPENDS ${copied} COMMENT "${ARG_COMMENT}")
endfunction()
