# One function per kind of target. Defines, warnings and the two shared precompiled
# headers are set here and nowhere else.

set(OSTREL_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})

# Every target gets the same defines, so the shared precompiled headers stay valid for all.
set(OSTREL_QT_CORE_LIBS Qt6::Core Qt6::Sql Qt6::Network)
set(OSTREL_QT_WIDGET_LIBS Qt6::Core Qt6::Sql Qt6::Network Qt6::Gui Qt6::Widgets)

function(_ostrel_common target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter -Winvalid-pch)
  target_compile_definitions(${target} PRIVATE OSTREL_VERSION_STRING="${PROJECT_VERSION}")
endfunction()

# The two precompiled headers, built once and reused by every target of their kind.
add_library(ostrel_pch_core STATIC ${OSTREL_CMAKE_DIR}/pch_dummy.cpp)
target_link_libraries(ostrel_pch_core PUBLIC ${OSTREL_QT_CORE_LIBS})
_ostrel_common(ostrel_pch_core)
target_precompile_headers(ostrel_pch_core PRIVATE ${OSTREL_CMAKE_DIR}/pch_core.h)

add_library(ostrel_pch_widgets STATIC ${OSTREL_CMAKE_DIR}/pch_dummy.cpp)
target_link_libraries(ostrel_pch_widgets PUBLIC ${OSTREL_QT_WIDGET_LIBS})
_ostrel_common(ostrel_pch_widgets)
target_precompile_headers(ostrel_pch_widgets PRIVATE ${OSTREL_CMAKE_DIR}/pch_widgets.h)

function(_ostrel_pch target widgets)
  if(widgets)
    target_link_libraries(${target} PUBLIC ${OSTREL_QT_WIDGET_LIBS})
    target_precompile_headers(${target} REUSE_FROM ostrel_pch_widgets)
  else()
    target_link_libraries(${target} PUBLIC ${OSTREL_QT_CORE_LIBS})
    target_precompile_headers(${target} REUSE_FROM ostrel_pch_core)
  endif()
endfunction()

# ostrel_add_library(<name> [WIDGETS] SOURCES ... [LIBS ...])
# A static library for one folder under src/. Its folder is on its users' include path.
function(ostrel_add_library name)
  cmake_parse_arguments(A "WIDGETS" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${A_LIBS})
  _ostrel_common(${name})
  _ostrel_pch(${name} "${A_WIDGETS}")
endfunction()

# Writes the version block that TVerInfoRes reads back from the program file.
function(_ostrel_version_block target description flags)
  set(OSTREL_VI_FLAGS ${flags})
  set(OSTREL_VI_DESCRIPTION "${description}")
  set(OSTREL_VI_ORIGINAL "${target}")
  set(OSTREL_VI_MAJOR ${PROJECT_VERSION_MAJOR})
  set(OSTREL_VI_MINOR ${PROJECT_VERSION_MINOR})
  set(OSTREL_VI_PATCH ${PROJECT_VERSION_PATCH})
  set(OSTREL_VI_TWEAK ${PROJECT_VERSION_TWEAK})
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_versionblock.cpp)
  configure_file(${OSTREL_CMAKE_DIR}/versionblock.cpp.in ${out} @ONLY)
  target_sources(${target} PRIVATE ${out})
endfunction()

# ostrel_add_program(<name> [WIDGETS] DESCRIPTION <text> SOURCES ... [LIBS ...])
function(ostrel_add_program name)
  cmake_parse_arguments(A "WIDGETS" "DESCRIPTION" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS})
  _ostrel_common(${name})
  _ostrel_pch(${name} "${A_WIDGETS}")
  if(CMAKE_BUILD_TYPE STREQUAL "Debug")
    set(flags 1)
  else()
    set(flags 0)
  endif()
  _ostrel_version_block(${name} "${A_DESCRIPTION}" ${flags})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
endfunction()

# ostrel_add_test(<name> [WIDGETS] [DATABASE] SOURCES ... [LIBS ...] [TIMEOUT s])
# One ctest per test program. DATABASE tests get a copy of the run's template database.
function(ostrel_add_test name)
  cmake_parse_arguments(A "WIDGETS;DATABASE" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(A_WIDGETS)
    set(test_main ${PROJECT_SOURCE_DIR}/tests/support/main_widgets.cpp)
  else()
    set(test_main ${PROJECT_SOURCE_DIR}/tests/support/main_core.cpp)
  endif()
  add_executable(${name} ${A_SOURCES} ${test_main})
  target_link_libraries(${name} PRIVATE ${A_LIBS} ostrel_testsupport GTest::gtest GTest::gmock)
  _ostrel_common(${name})
  _ostrel_pch(${name} "${A_WIDGETS}")
  # Test programs are marked as debug pre-releases (flags 1 and 2).
  _ostrel_version_block(${name} "Ostrel test ${name}" 3)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 300)
  endif()
  add_test(NAME ${name} COMMAND ${name})
  set(env
    "QT_QPA_PLATFORM=offscreen"
    "OSTREL_TEST_TEMPLATE=${OSTREL_TEST_TEMPLATE}"
    "OSTREL_BIN_DIR=${PROJECT_BINARY_DIR}/bin"
    "OSTREL_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data")
  set_tests_properties(${name} PROPERTIES TIMEOUT ${A_TIMEOUT} ENVIRONMENT "${env}")
  if(A_DATABASE)
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED erp_template)
  endif()
endfunction()

# ostrel_add_benchmark(<name> SOURCES ... [LIBS ...]) - a Google Benchmark program, not a test.
function(ostrel_add_benchmark name)
  cmake_parse_arguments(A "WIDGETS" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS} benchmark::benchmark)
  _ostrel_common(${name})
  _ostrel_pch(${name} "${A_WIDGETS}")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
endfunction()
