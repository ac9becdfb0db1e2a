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

# The layers. A rule library (database layer, data modules, routines,
# document models, file writers, drivers, the report layer's page model)
# links Qt Core, Sql, Network and Gui at most, never Qt Widgets; a screen
# library sits beside the rules it shows (core/ui/, schema/ui/, ...) and may.
# suite_check_layers() fails the configure step when a rule library, or a
# test not marked WIDGETS, reaches Qt Widgets or a screen library through
# its links.

# suite_rule_library(name SOURCES ... [DEPS ...])
function(suite_rule_library name)
  suite_library(${name} ${ARGN})
  set_property(GLOBAL APPEND PROPERTY SUITE_RULE_TARGETS ${name})
endfunction()

# suite_screen_library(name SOURCES ... [DEPS ...])
function(suite_screen_library name)
  suite_library(${name} ${ARGN})
  set_property(GLOBAL APPEND PROPERTY SUITE_SCREEN_TARGETS ${name})
endfunction()

# The libraries a target links, its own and those it passes on, with
# $<LINK_ONLY:...> unwrapped and other generator expressions left out.
function(_suite_linked_targets target out)
  set(result "")
  get_target_property(imported ${target} IMPORTED)
  get_target_property(type ${target} TYPE)
  set(props INTERFACE_LINK_LIBRARIES)
  if(NOT imported AND NOT type STREQUAL "INTERFACE_LIBRARY")
    list(APPEND props LINK_LIBRARIES)
  endif()
  foreach(prop IN LISTS props)
    get_target_property(libs ${target} ${prop})
    if(NOT libs)
      continue()
    endif()
    foreach(lib IN LISTS libs)
      if(lib MATCHES "^\\$<LINK_ONLY:([^>]+)>$")
        set(lib "${CMAKE_MATCH_1}")
      endif()
      if(lib MATCHES "^\\$<" OR lib MATCHES "^::@")
        continue()
      endif()
      string(REGEX REPLACE "::@\\(.*\\)$" "" lib "${lib}")
      if(TARGET ${lib})
        get_target_property(aliased ${lib} ALIASED_TARGET)
        if(aliased)
          set(lib ${aliased})
        endif()
        list(APPEND result ${lib})
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES result)
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

# Walks the links of every rule target; fails with the chain that reaches
# Qt Widgets or a screen library.
function(suite_check_layers)
  get_property(rules GLOBAL PROPERTY SUITE_RULE_TARGETS)
  get_property(screens GLOBAL PROPERTY SUITE_SCREEN_TARGETS)
  set(forbidden Qt6::Widgets ${screens})
  set(problems "")
  foreach(rule IN LISTS rules)
    set(queue ${rule})
    set(seen ${rule})
    string(MAKE_C_IDENTIFIER "${rule}" id)
    set(_via_${id} "")
    while(queue)
      list(POP_FRONT queue current)
      _suite_linked_targets(${current} deps)
      foreach(dep IN LISTS deps)
        if(dep IN_LIST seen)
          continue()
        endif()
        list(APPEND seen ${dep})
        string(MAKE_C_IDENTIFIER "${dep}" did)
        set(_via_${did} ${current})
        if(dep IN_LIST forbidden)
          set(chain ${dep})
          set(step ${current})
          while(step)
            list(PREPEND chain ${step})
            string(MAKE_C_IDENTIFIER "${step}" sid)
            set(step "${_via_${sid}}")
          endwhile()
          list(JOIN chain " -> " text)
          string(APPEND problems "\n  ${rule} links ${dep}: ${text}")
          continue()
        endif()
        list(APPEND queue ${dep})
      endforeach()
    endwhile()
  endforeach()
  if(problems)
    message(FATAL_ERROR "Rule libraries and their tests link no Qt Widgets and no screen library "
                        "(move the widgets to a screen library beside the rules, or mark a widget test WIDGETS):${problems}")
  endif()
endfunction()

# suite_program(name SOURCES ... [DEPS ...])
# A program of the suite: built into bin/ of the build tree and installed
# into bin/ of the prefix (cmake --install BUILD --prefix P), where it runs
# read-only: the files shipped with it go to share/quorvel of the prefix,
# its working files to the user's data folder (core/AppPaths.h).
function(suite_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  suite_target_options(${name})
  install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  set_property(GLOBAL APPEND PROPERTY SUITE_PROGRAMS ${name})
endfunction()

# suite_test(name SOURCES ... [DEPS ...] [DATABASE [ENTRY entry]] [WIDGETS])
# DATABASE: the test runs once per engine, labelled "sqlite" and "postgres";
# the engine reaches the fixture through TEST_ENGINE. Its CTest entries are
# name.sqlite and name.postgres, or entry_sqlite and entry_postgres when
# ENTRY names them.
# WIDGETS: a test of screens (offscreen Qt platform); any other test is a
# test of rules and links no Qt Widgets.
function(suite_test name)
  if(NOT SUITE_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "DATABASE;WIDGETS" "SCREEN;ENTRY" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock)
  if(NOT ARG_DEPS MATCHES "coretesting")
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  suite_target_options(${name})
  if(NOT ARG_WIDGETS)
    set_property(GLOBAL APPEND PROPERTY SUITE_RULE_TARGETS ${name})
  endif()
  set(env "QT_QPA_PLATFORM=offscreen" "LC_ALL=C.UTF-8")
  # SCREEN WxH: the offscreen screen of a shop computer (1366x768, ...)
  if(ARG_SCREEN)
    string(REPLACE "x" ";" size "${ARG_SCREEN}")
    list(GET size 0 width)
    list(GET size 1 height)
    set(screen_file "${CMAKE_BINARY_DIR}/testing/screen-${ARG_SCREEN}.json")
    file(WRITE "${screen_file}"
      "{ \"screens\": [ { \"name\": \"shop\", \"x\": 0, \"y\": 0, \"width\": ${width}, \"height\": ${height}, "
      "\"logicalDpi\": 96 } ] }\n")
    set(env "QT_QPA_PLATFORM=offscreen:configfile=${screen_file}" "LC_ALL=C.UTF-8")
  endif()
  # each test run's own user data folder (XDG_DATA_HOME), never the home's
  set(data_home "${CMAKE_BINARY_DIR}/testing/data-home")
  if(ARG_DATABASE)
    set(on_sqlite ${name}.sqlite)
    set(on_postgres ${name}.postgres)
    if(ARG_ENTRY)
      set(on_sqlite ${ARG_ENTRY}_sqlite)
      set(on_postgres ${ARG_ENTRY}_postgres)
    endif()
    add_test(NAME ${on_sqlite} COMMAND ${name})
    set_tests_properties(${on_sqlite} PROPERTIES
      ENVIRONMENT "${env};TEST_ENGINE=sqlite;XDG_DATA_HOME=${data_home}/${on_sqlite}" LABELS "sqlite"
      SKIP_REGULAR_EXPRESSION "POSTGRES-UNAVAILABLE")
    add_test(NAME ${on_postgres} COMMAND ${name})
    set_tests_properties(${on_postgres} PROPERTIES
      ENVIRONMENT "${env};TEST_ENGINE=postgres;XDG_DATA_HOME=${data_home}/${on_postgres}" LABELS "postgres"
      SKIP_REGULAR_EXPRESSION "POSTGRES-UNAVAILABLE")
  else()
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env};XDG_DATA_HOME=${data_home}/${name}" LABELS "unit")
  endif()
endfunction()
