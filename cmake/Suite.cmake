# Helpers shared by every folder of the suite.

# Compile options for every target of the project.
function(suite_target_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(SUITE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# suite_library(name SOURCES ... [DEPS ...])
# One static library per folder; the folder itself is the include root of its
# headers (include "core/Money.h" from the project root).
function(suite_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  suite_target_options(${name})
endfunction()

# suite_program(name SOURCES ... [DEPS ...])
function(suite_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  suite_target_options(${name})
endfunction()

# suite_test(name SOURCES ... [DEPS ...] [DATABASE] [WIDGETS])
# DATABASE: the test runs once per engine, labelled "sqlite" and "postgres";
# the engine reaches the fixture through TEST_ENGINE.
# WIDGETS: runs with the offscreen Qt platform.
function(suite_test name)
  if(NOT SUITE_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "DATABASE;WIDGETS" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock)
  if(NOT ARG_DEPS MATCHES "coretesting")
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  suite_target_options(${name})
  set(env "QT_QPA_PLATFORM=offscreen" "LC_ALL=C.UTF-8")
  if(ARG_DATABASE)
    add_test(NAME ${name}.sqlite COMMAND ${name})
    set_tests_properties(${name}.sqlite PROPERTIES
      ENVIRONMENT "${env};TEST_ENGINE=sqlite" LABELS "sqlite"
      SKIP_REGULAR_EXPRESSION "POSTGRES-UNAVAILABLE")
    add_test(NAME ${name}.postgres COMMAND ${name})
    set_tests_properties(${name}.postgres PROPERTIES
      ENVIRONMENT "${env};TEST_ENGINE=postgres" LABELS "postgres"
      SKIP_REGULAR_EXPRESSION "POSTGRES-UNAVAILABLE")
  else()
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" LABELS "unit")
  endif()
endfunction()
