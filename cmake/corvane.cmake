# Shared build rules: every target of ours compiles with the same warnings and Qt settings.

set(CMAKE_AUTOMOC ON)

set(CORVANE_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
    -Wcast-align -Woverloaded-virtual -Wimplicit-fallthrough -Werror)

function(corvane_warnings target)
  target_compile_options(${target} PRIVATE ${CORVANE_WARNINGS})
endfunction()

# Less debug information in the Debug build unless a developer asks for more: line tables and
# function names (-g1) keep backtraces and the debugger's stepping, at a fraction of the
# object size, compile and link time of -g. -DCORVANE_DEBUG_INFO=-g gives everything.
set(CORVANE_DEBUG_INFO "-g1" CACHE STRING "Debug information of the Debug build (-g1, or -g for all of it)")
add_compile_options($<$<CONFIG:Debug>:${CORVANE_DEBUG_INFO}>)

# The faster linker Debian ships, when scripts/setup installed it: mold, else lld; the
# compiler's own otherwise. -DCORVANE_LINKER=bfd (or gold, lld, mold) chooses one.
if(NOT DEFINED CORVANE_LINKER)
  find_program(CORVANE_MOLD mold)
  find_program(CORVANE_LLD ld.lld)
  if(CORVANE_MOLD)
    set(linker mold)
  elseif(CORVANE_LLD)
    set(linker lld)
  else()
    set(linker "")
  endif()
  set(CORVANE_LINKER "${linker}" CACHE STRING "The linker (-fuse-ld=); empty for the compiler's own")
endif()
if(CORVANE_LINKER)
  add_link_options(-fuse-ld=${CORVANE_LINKER})
endif()

# One precompiled header per layer, compiled once and reused by every target of the layer
# (REUSE_FROM): the logic libraries get Qt Core's, the window libraries Qt Widgets'. Their
# compile options are the same, so the one header fits all of them.
set(CORVANE_CORE_PCH <QString> <QStringList> <QHash> <QDate> <QDateTime> <vector> <memory> <functional>)
set(CORVANE_WINDOWS_PCH <QString> <QStringList> <QWidget> <QDialog> <vector> <memory> <functional> <optional>)
function(corvane_pch_carrier name qt)
  add_library(${name} STATIC ${PROJECT_SOURCE_DIR}/cmake/pch_carrier.cpp)
  target_link_libraries(${name} PRIVATE ${qt})
  target_precompile_headers(${name} PRIVATE ${ARGN})
  corvane_warnings(${name})
endfunction()

# corvane_library(name [WINDOWS] SOURCES ... DEPS ... [PCH ...])
# One static library per subsystem folder and layer. A window library (WINDOWS, or a name
# ending in _windows) reuses the windows' precompiled header, any other the logic's; PCH gives
# a library a header of its own instead.
function(corvane_library name)
  cmake_parse_arguments(ARG "WINDOWS" "" "SOURCES;DEPS;PCH" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  if(ARG_PCH)
    target_precompile_headers(${name} PRIVATE ${ARG_PCH})
  elseif(ARG_WINDOWS OR name MATCHES "_windows$")
    if(NOT TARGET corvane_windows_pch)
      corvane_pch_carrier(corvane_windows_pch Qt6::Widgets ${CORVANE_WINDOWS_PCH})
    endif()
    target_precompile_headers(${name} REUSE_FROM corvane_windows_pch)
  else()
    if(NOT TARGET corvane_core_pch)
      corvane_pch_carrier(corvane_core_pch Qt6::Core ${CORVANE_CORE_PCH})
    endif()
    target_precompile_headers(${name} REUSE_FROM corvane_core_pch)
  endif()
  corvane_warnings(${name})
endfunction()

# corvane_test(name [GUI] [UNITY] SOURCES ... DEPS ...): one GoogleTest program per subsystem
# folder; GUI programs run a QApplication (offscreen), the others a QCoreApplication. All of
# them reuse the precompiled header of tests/support. UNITY compiles the test files eight to a
# translation unit, so the widget and test headers are read once per eight: for programs whose
# files share no name outside a test (helpers in an unnamed namespace become one namespace).
# OWN_MAIN: the sources bring their own main.
function(corvane_test name)
  cmake_parse_arguments(ARG "GUI;UNITY;OWN_MAIN" "" "SOURCES;DEPS" ${ARGN})
  if(ARG_OWN_MAIN)
    set(main)
  elseif(ARG_GUI)
    set(main ${PROJECT_SOURCE_DIR}/tests/support/main_gui.cpp)
  else()
    set(main ${PROJECT_SOURCE_DIR}/tests/support/main_core.cpp)
  endif()
  add_executable(${name} ${ARG_SOURCES} ${main})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} testsupport GTest::gtest GTest::gmock)
  target_precompile_headers(${name} REUSE_FROM testsupport)
  if(ARG_UNITY)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  endif()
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
