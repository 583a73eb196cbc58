# One function per kind of target. Defines, warnings and the two shared precompiled
# headers are set here and nowhere else.

set(OSTREL_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})

# Where an installation puts the programs (bin), the modules they open at run time and the
# files that come with them; and those two folders as a program finds them from its own
# (core/applicationpath.h).
include(GNUInstallDirs)
set(OSTREL_INSTALL_MODULEDIR ${CMAKE_INSTALL_LIBDIR}/ostrel)
set(OSTREL_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/ostrel)
file(RELATIVE_PATH OSTREL_MODULEDIR_FROM_BIN /${CMAKE_INSTALL_BINDIR} /${OSTREL_INSTALL_MODULEDIR})
file(RELATIVE_PATH OSTREL_DATADIR_FROM_BIN /${CMAKE_INSTALL_BINDIR} /${OSTREL_INSTALL_DATADIR})

# Every target gets the same defines, so the shared precompiled headers stay valid for all.
set(OSTREL_QT_CORE_LIBS Qt6::Core Qt6::Sql Qt6::Network)
set(OSTREL_QT_WIDGET_LIBS Qt6::Core Qt6::Sql Qt6::Network Qt6::Gui Qt6::Widgets)

function(_ostrel_common target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers -Winvalid-pch)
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

# Include roots. The lower libraries (every folder of src/ but ostrel/: core, api, archive,
# ...) are reached as "core/dataset.h" through a root in the build tree that links to them;
# the feature areas under src/ostrel/ are not on it, so an area's headers stay its own.
set(OSTREL_INCLUDE_DIR ${PROJECT_BINARY_DIR}/include)
set(OSTREL_LOWER_INCLUDE ${OSTREL_INCLUDE_DIR}/lower)
file(MAKE_DIRECTORY ${OSTREL_LOWER_INCLUDE})
file(GLOB _ostrel_src_folders LIST_DIRECTORIES true ${PROJECT_SOURCE_DIR}/src/*)
foreach(_folder ${_ostrel_src_folders})
  get_filename_component(_folder_name ${_folder} NAME)
  if(IS_DIRECTORY ${_folder} AND NOT _folder_name STREQUAL "ostrel")
    file(CREATE_LINK ${_folder} ${OSTREL_LOWER_INCLUDE}/${_folder_name} SYMBOLIC)
  endif()
endforeach()

# ostrel_add_library(<name> [WIDGETS] SOURCES ... [LIBS ...])
# A static library for one folder under src/ (not a feature area). Its folder and the lower
# libraries' root are on its users' include path.
function(ostrel_add_library name)
  cmake_parse_arguments(A "WIDGETS" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${OSTREL_LOWER_INCLUDE})
  target_link_libraries(${name} PUBLIC ${A_LIBS})
  _ostrel_common(${name})
  _ostrel_pch(${name} "${A_WIDGETS}")
endfunction()

# ostrel_add_area([LIBS ...])
# The feature area of the current folder, src/ostrel/<area>/: library ostrel_<area> of every
# .cpp/.h/.ui there, on core/ui, the report engine, the REST API client and the document archive. Its own
# sources include its headers by plain name. Its include root ("ostrel/<area>/x.h") reaches
# only what links the area: the program's main() and the area's tests (ostrel_add_test AREA).
# Areas never link one another (they open each other's windows by class name through the
# application context), so no area sees another's headers. The area exports
# ostrel::<area>::registerWindows(), which the program calls through RegisterOstrelWindows()
# (ostrelwindows.h): list the area in src/ostrel/CMakeLists.txt.
function(ostrel_add_area)
  cmake_parse_arguments(A "" "" "LIBS" ${ARGN})
  get_filename_component(area ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.ui)
  add_library(ostrel_${area} STATIC ${sources})
  set(root ${OSTREL_INCLUDE_DIR}/area_${area})
  file(MAKE_DIRECTORY ${root}/ostrel)
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/ostrel/${area} SYMBOLIC)
  target_include_directories(ostrel_${area} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} INTERFACE ${root})
  target_link_libraries(ostrel_${area} PUBLIC ostrel_core_ui ostrel_core_report ostrel_api_client ostrel_api_client_ui ${A_LIBS})
  _ostrel_common(ostrel_${area})
  _ostrel_pch(ostrel_${area} TRUE)
  set_property(GLOBAL APPEND PROPERTY OSTREL_AREAS ${area})
endfunction()

# Writes RegisterOstrelWindows(), which calls every listed area's registerWindows(), into
# library ostrel_windows (header ostrelwindows.h). Called once, after the areas.
function(ostrel_register_areas)
  get_property(areas GLOBAL PROPERTY OSTREL_AREAS)
  set(root ${OSTREL_INCLUDE_DIR}/windows)
  set(declarations "")
  set(calls "")
  foreach(area ${areas})
    string(APPEND declarations "namespace ostrel::${area} {\nvoid registerWindows();\n}\n")
    string(APPEND calls "    ostrel::${area}::registerWindows();\n")
  endforeach()
  file(WRITE ${root}/ostrelwindows.h.new
       "// Generated by ostrel_register_areas(): the record-window classes of every area of Ostrel.\n"
       "#pragma once\n\n// Adds every area's window classes to the window registry.\nvoid RegisterOstrelWindows();\n")
  file(WRITE ${root}/ostrelwindows.cpp.new
       "// Generated by ostrel_register_areas().\n#include \"ostrelwindows.h\"\n\n${declarations}\n"
       "void RegisterOstrelWindows()\n{\n${calls}}\n")
  foreach(f ostrelwindows.h ostrelwindows.cpp)
    file(COPY_FILE ${root}/${f}.new ${root}/${f} ONLY_IF_DIFFERENT)
  endforeach()
  add_library(ostrel_windows STATIC ${root}/ostrelwindows.cpp ${root}/ostrelwindows.h)
  target_include_directories(ostrel_windows PUBLIC ${root})
  list(TRANSFORM areas PREPEND ostrel_ OUTPUT_VARIABLE libs)
  target_link_libraries(ostrel_windows PUBLIC ${libs})
  _ostrel_common(ostrel_windows)
  _ostrel_pch(ostrel_windows TRUE)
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
  install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()

# ostrel_add_test(<name> [WIDGETS] [DATABASE] [TILLS] [AREA a] SOURCES ... [LIBS ...] [TIMEOUT s]
#                 [DRAWING filter])
# One ctest per test program, 60 s unless TIMEOUT says more: a program that does not fit is
# split. On a machine busy with other work, OSTREL_TEST_TIMEOUT_FACTOR multiplies it. DATABASE tests get the run's
# template database and its demo shop to copy (once per program or suite); TILLS (with DATABASE)
# also the tills' template database (tests/support/tilldatabase.h). AREA: a test of src/ostrel/<a>,
# linked to it and including its headers as "ostrel/<a>/x.h". DRAWING: the program's tests
# that draw (a Google Test filter) run again at twice the scale (<name>_scale2,
# QT_SCALE_FACTOR=2) and right to left (<name>_reverse, -reverse).
function(ostrel_add_test name)
  cmake_parse_arguments(A "WIDGETS;DATABASE;TILLS" "TIMEOUT;AREA;DRAWING" "SOURCES;LIBS" ${ARGN})
  if(A_WIDGETS)
    set(test_main ${PROJECT_SOURCE_DIR}/tests/support/main_widgets.cpp)
  else()
    set(test_main ${PROJECT_SOURCE_DIR}/tests/support/main_core.cpp)
  endif()
  add_executable(${name} ${A_SOURCES} ${test_main})
  target_link_libraries(${name} PRIVATE ${A_LIBS} ostrel_testsupport GTest::gtest GTest::gmock)
  if(A_AREA)
    target_link_libraries(${name} PRIVATE ostrel_${A_AREA})
  endif()
  _ostrel_common(${name})
  _ostrel_pch(${name} "${A_WIDGETS}")
  # Test programs are marked as debug pre-releases (flags 1 and 2).
  _ostrel_version_block(${name} "Ostrel test ${name}" 3)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 60)
  endif()
  if(OSTREL_SANITIZE)
    math(EXPR A_TIMEOUT "${A_TIMEOUT} * 4") # the sanitizers slow every program down
  endif()
  if(OSTREL_TEST_TIMEOUT_FACTOR GREATER 1)
    math(EXPR A_TIMEOUT "${A_TIMEOUT} * ${OSTREL_TEST_TIMEOUT_FACTOR}") # a machine busy with other work
  endif()
  add_test(NAME ${name} COMMAND ${name})
  set(env
    "QT_QPA_PLATFORM=offscreen"
    "OSTREL_TEST_TEMPLATE=${OSTREL_TEST_TEMPLATE}"
    "OSTREL_TEST_DEMO=${OSTREL_TEST_DEMO}"
    "OSTREL_TEST_TILL_TEMPLATE=${OSTREL_TEST_TILL_TEMPLATE}"
    "OSTREL_TEST_DROPS=${OSTREL_TEST_DROPS}"
    "OSTREL_BIN_DIR=${PROJECT_BINARY_DIR}/bin"
    "OSTREL_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data"
    # The test databases are thrown away: a commit need not wait for the disk to have its
    # WAL, which on a disk busy with other work takes longer than the test's own work.
    "PGOPTIONS=-c synchronous_commit=off")
  set_tests_properties(${name} PROPERTIES TIMEOUT ${A_TIMEOUT} ENVIRONMENT "${env}")
  set(runs ${name})
  if(A_DRAWING)
    add_test(NAME ${name}_scale2 COMMAND ${name} --gtest_filter=${A_DRAWING})
    set_tests_properties(${name}_scale2 PROPERTIES TIMEOUT ${A_TIMEOUT} ENVIRONMENT "${env};QT_SCALE_FACTOR=2")
    add_test(NAME ${name}_reverse COMMAND ${name} -reverse --gtest_filter=${A_DRAWING})
    set_tests_properties(${name}_reverse PROPERTIES TIMEOUT ${A_TIMEOUT} ENVIRONMENT "${env}")
    list(APPEND runs ${name}_scale2 ${name}_reverse)
  endif()
  if(A_DATABASE AND A_TILLS)
    set_tests_properties(${runs} PROPERTIES FIXTURES_REQUIRED "erp_template;erp_demo;erp_dropper;till_template")
  elseif(A_DATABASE)
    set_tests_properties(${runs} PROPERTIES FIXTURES_REQUIRED "erp_template;erp_demo;erp_dropper")
  endif()
endfunction()

# ostrel_add_fuzz_target(<name> SOURCES ... LIBS ... SEEDS <folder>) - a libFuzzer program (with
# OSTREL_FUZZ, in a tree configured with clang), run by ctest for a minute from the seed files;
# a crash, a hang or unbounded memory fails it. Every fuzz target is also a dependency of the
# target fuzz_targets and a line "name<TAB>program<TAB>seed folder" of <build>/fuzz-targets.txt,
# which scripts/fuzz.sh builds and runs side by side.
function(ostrel_add_fuzz_target name)
  cmake_parse_arguments(A "" "SEEDS" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set(corpus ${CMAKE_CURRENT_BINARY_DIR}/${name}_corpus)
  file(MAKE_DIRECTORY ${corpus})
  add_test(NAME ${name} COMMAND ${name} -max_total_time=60 -rss_limit_mb=1024 -timeout=5 ${corpus} ${A_SEEDS})
  set_tests_properties(${name} PROPERTIES TIMEOUT 120 LABELS fuzz)
  if(NOT TARGET fuzz_targets)
    add_custom_target(fuzz_targets)
  endif()
  add_dependencies(fuzz_targets ${name})
  set_property(GLOBAL APPEND_STRING PROPERTY OSTREL_FUZZ_LIST "${name}\t$<TARGET_FILE:${name}>\t${A_SEEDS}\n")
endfunction()

# Writes <build>/fuzz-targets.txt (see ostrel_add_fuzz_target). Called once, after the tests.
function(ostrel_write_fuzz_list)
  get_property(list GLOBAL PROPERTY OSTREL_FUZZ_LIST)
  file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/fuzz-targets.txt CONTENT "${list}")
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

# ostrel_lazy_library(<target> <define> <library> [INCLUDES dir ...])
# <target> calls the shared library through ostrel::TLazyLibrary (core/lazylibrary.h) instead
# of being linked to it, so the programs do not open it at their start: it gets the library's
# headers and <define> set to the library's SONAME, the name the loader opens it by.
# <library> is an imported target (a pkg-config module's, whose first library is the
# module's own, or one with a location) or a library file, whose headers INCLUDES gives.
function(ostrel_lazy_library target define library)
  cmake_parse_arguments(A "" "" "INCLUDES" ${ARGN})
  if(TARGET ${library})
    get_target_property(type ${library} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(files ${library} INTERFACE_LINK_LIBRARIES)
      list(GET files 0 file)
    else()
      get_target_property(file ${library} LOCATION)
    endif()
    target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:${library},INTERFACE_INCLUDE_DIRECTORIES>)
  else()
    set(file ${library})
  endif()
  get_filename_component(real ${file} REALPATH)
  # The package must depend on it, though no program names it (packaging/).
  set_property(GLOBAL APPEND PROPERTY OSTREL_LAZY_LIBRARY_FILES ${real})
  execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${real} OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
  string(REGEX MATCH "SONAME +([^ \n]+)" found "${dump}")
  if(NOT rc EQUAL 0 OR NOT found)
    message(FATAL_ERROR "No SONAME in ${file}")
  endif()
  target_compile_definitions(${target} PRIVATE ${define}="${CMAKE_MATCH_1}")
  target_include_directories(${target} PRIVATE ${A_INCLUDES})
  target_link_libraries(${target} PRIVATE ${CMAKE_DL_LIBS})
endfunction()
