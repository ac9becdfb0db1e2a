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
# Qt Widgets or a screen library. Then checks the floors (suite_floors):
# fails naming each link and each include, with its file and line, that
# runs from a folder to one above it or beside it.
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
    message(SEND_ERROR "Rule libraries and their tests link no Qt Widgets and no screen library "
                       "(move the widgets to a screen library beside the rules, or mark a widget test WIDGETS):${problems}")
  endif()
  _suite_floor_problems(floor_problems)
  if(floor_problems)
    message(SEND_ERROR "Every folder stands on the floors below it (suite_floors): it includes and links "
                       "none above it and none beside it (move the code down, or let the higher folder hand it "
                       "over through an interface the lower one declares):${floor_problems}")
  endif()
endfunction()

# The floors. The project's folders stand on one another from the ground up
# (suite_floors, called once before suite_check_layers); a folder includes
# and links only folders of the floors below its own. Folders of one floor
# stand side by side and use none of each other. Tests are left out: a test
# (a target of suite_test, or one built only from files of a tests/ or
# testing/ folder) may build its fixture from any floor, and the files of a
# tests/ or testing/ folder are not scanned.

# suite_floors(FLOOR ...): each FLOOR names one top-level folder, or several
# separated by spaces, from the lowest floor to the highest.
function(suite_floors)
  set(level 0)
  foreach(floor IN LISTS ARGN)
    separate_arguments(folders UNIX_COMMAND "${floor}")
    foreach(folder IN LISTS folders)
      set_property(GLOBAL PROPERTY SUITE_FLOOR_OF_${folder} ${level})
      set_property(GLOBAL APPEND PROPERTY SUITE_FLOOR_FOLDERS ${folder})
    endforeach()
    math(EXPR level "${level} + 1")
  endforeach()
endfunction()

# The top-level folder of a path inside the project ("" outside it or at
# its root), and whether the path lies in a tests/ or testing/ folder.
function(_suite_folder_of path folder_out test_out)
  cmake_path(IS_PREFIX PROJECT_BINARY_DIR "${path}" NORMALIZE in_build)
  cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${path}" NORMALIZE in_source)
  set(folder "")
  set(test FALSE)
  if(in_source AND NOT in_build)
    file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}" "${path}")
    if(rel MATCHES "/")
      string(REGEX REPLACE "/.*$" "" folder "${rel}")
    endif()
    if(rel MATCHES "(^|/)(tests|testing)/")
      set(test TRUE)
    endif()
  endif()
  set(${folder_out} "${folder}" PARENT_SCOPE)
  set(${test_out} ${test} PARENT_SCOPE)
endfunction()

# The targets defined in a directory and in the directories below it.
function(_suite_targets_below dir out)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _suite_targets_below("${sub}" more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} "${targets}" PARENT_SCOPE)
endfunction()

# The source files of a target, as absolute paths, with the headers of the
# folders they lie in; generated files are left out.
function(_suite_target_files target out)
  get_property(cached GLOBAL PROPERTY _SUITE_FILES_OF_${target} SET)
  if(cached)
    get_property(files GLOBAL PROPERTY _SUITE_FILES_OF_${target})
    set(${out} "${files}" PARENT_SCOPE)
    return()
  endif()
  get_target_property(dir ${target} SOURCE_DIR)
  get_target_property(sources ${target} SOURCES)
  set(files "")
  set(dirs "")
  if(sources)
    foreach(src IN LISTS sources)
      if(src MATCHES "^\\$<")
        continue()
      endif()
      cmake_path(ABSOLUTE_PATH src BASE_DIRECTORY "${dir}" NORMALIZE OUTPUT_VARIABLE abs)
      cmake_path(IS_PREFIX PROJECT_BINARY_DIR "${abs}" NORMALIZE generated)
      if(generated OR NOT EXISTS "${abs}" OR IS_DIRECTORY "${abs}")
        continue()
      endif()
      list(APPEND files "${abs}")
      cmake_path(GET abs PARENT_PATH parent)
      list(APPEND dirs "${parent}")
    endforeach()
  endif()
  list(REMOVE_DUPLICATES dirs)
  foreach(d IN LISTS dirs)
    file(GLOB headers LIST_DIRECTORIES false "${d}/*.h" "${d}/*.hpp")
    list(APPEND files ${headers})
  endforeach()
  list(REMOVE_DUPLICATES files)
  set_property(GLOBAL PROPERTY _SUITE_FILES_OF_${target} "${files}")
  set(${out} "${files}" PARENT_SCOPE)
endfunction()

# Whether a target is a test: made by suite_test, or built only from files
# of tests/ and testing/ folders.
function(_suite_is_test target out)
  get_property(tests GLOBAL PROPERTY SUITE_TEST_TARGETS)
  if(target IN_LIST tests)
    set(${out} TRUE PARENT_SCOPE)
    return()
  endif()
  _suite_target_files(${target} files)
  set(result FALSE)
  foreach(f IN LISTS files)
    _suite_folder_of("${f}" folder test)
    if(NOT test)
      set(${out} FALSE PARENT_SCOPE)
      return()
    endif()
    set(result TRUE)
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# The floor problems of the project: links and includes from a folder to a
# folder above it or beside it, one line each.
function(_suite_floor_problems out)
  get_property(known GLOBAL PROPERTY SUITE_FLOOR_FOLDERS)
  set(problems "")
  if(NOT known)
    set(${out} "" PARENT_SCOPE)
    return()
  endif()
  _suite_targets_below("${PROJECT_SOURCE_DIR}" targets)
  set(scanned "")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "UTILITY" OR type STREQUAL "INTERFACE_LIBRARY")
      continue()
    endif()
    get_target_property(dir ${target} SOURCE_DIR)
    _suite_folder_of("${dir}/x" folder unused)
    if(folder STREQUAL "")
      continue()
    endif()
    _suite_is_test(${target} is_test)
    if(is_test)
      continue()
    endif()
    if(NOT folder IN_LIST known)
      string(APPEND problems "\n  ${target} lies in ${folder}/, which stands on no floor (name it in suite_floors)")
      continue()
    endif()
    get_property(level GLOBAL PROPERTY SUITE_FLOOR_OF_${folder})
    # (a) the links
    _suite_linked_targets(${target} deps)
    foreach(dep IN LISTS deps)
      get_target_property(dep_imported ${dep} IMPORTED)
      if(dep_imported)
        continue()
      endif()
      get_target_property(dep_dir ${dep} SOURCE_DIR)
      _suite_folder_of("${dep_dir}/x" dep_folder unused)
      if(dep_folder STREQUAL "" OR dep_folder STREQUAL folder OR NOT dep_folder IN_LIST known)
        continue()
      endif()
      _suite_is_test(${dep} dep_test)
      if(dep_test)
        continue()
      endif()
      get_property(dep_level GLOBAL PROPERTY SUITE_FLOOR_OF_${dep_folder})
      if(dep_level GREATER level)
        string(APPEND problems "\n  ${target} (${folder}/) links ${dep} of ${dep_folder}/, a floor above")
      elseif(dep_level EQUAL level)
        string(APPEND problems "\n  ${target} (${folder}/) links ${dep} of ${dep_folder}/, beside it on its floor")
      endif()
    endforeach()
    # (b) the includes of its files
    _suite_target_files(${target} files)
    foreach(f IN LISTS files)
      if(f IN_LIST scanned)
        continue()
      endif()
      list(APPEND scanned "${f}")
      _suite_folder_of("${f}" file_folder file_test)
      if(file_test OR NOT file_folder IN_LIST known)
        continue()
      endif()
      get_property(file_level GLOBAL PROPERTY SUITE_FLOOR_OF_${file_folder})
      file(STRINGS "${f}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"][^>\"]+/[^>\"]+[>\"]")
      set(rest "")
      set(counted 0)
      foreach(line IN LISTS lines)
        string(REGEX MATCH "[<\"]([^/>\"]+)/[^>\"]+[>\"]" m "${line}")
        set(inc_folder "${CMAKE_MATCH_1}")
        if(inc_folder STREQUAL file_folder OR NOT inc_folder IN_LIST known)
          continue()
        endif()
        get_property(inc_level GLOBAL PROPERTY SUITE_FLOOR_OF_${inc_folder})
        if(inc_level LESS file_level)
          continue()
        endif()
        string(REGEX REPLACE "^[<\"](.*)[>\"]$" "\\1" included "${m}")
        # the line number, counted only for a line that is refused (from
        # the previous one on, so a line written twice is found twice)
        if(counted EQUAL 0)
          file(READ "${f}" rest)
          set(counted 1)
        endif()
        string(FIND "${rest}" "${line}" at)
        string(SUBSTRING "${rest}" 0 ${at} before)
        string(REGEX MATCHALL "\n" breaks "${before}")
        list(LENGTH breaks skipped)
        math(EXPR number "${counted} + ${skipped}")
        set(counted ${number})
        string(LENGTH "${line}" length)
        math(EXPR at "${at} + ${length}")
        string(SUBSTRING "${rest}" ${at} -1 rest)
        file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}" "${f}")
        if(inc_level GREATER file_level)
          string(APPEND problems "\n  ${rel}:${number} includes ${included} of ${inc_folder}/, a floor above")
        else()
          string(APPEND problems "\n  ${rel}:${number} includes ${included} of ${inc_folder}/, beside it on its floor")
        endif()
      endforeach()
    endforeach()
  endforeach()
  set(${out} "${problems}" PARENT_SCOPE)
endfunction()

# suite_program(name [FISCAL_PRINTER] SOURCES ... [DEPS ...])
# A program of the suite: built into bin/ of the build tree and installed
# into bin/ of the prefix (cmake --install BUILD --prefix P), where it runs
# read-only: the files shipped with it go to share/quorvel of the prefix,
# its working files to the user's data folder (core/AppPaths.h).
# FISCAL_PRINTER: the program drives the fiscal printer, and the PAF-ECF
# identification beside the programs names it (suite_paf_identification).
function(suite_program name)
  cmake_parse_arguments(ARG "FISCAL_PRINTER" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  suite_target_options(${name})
  install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT programs)
  set_property(GLOBAL APPEND PROPERTY SUITE_PROGRAMS ${name})
  if(ARG_FISCAL_PRINTER)
    set_property(GLOBAL APPEND PROPERTY SUITE_FISCAL_PRINTER_PROGRAMS ${name})
  endif()
endfunction()

# suite_paf_identification(): once every program is known, the PAF-ECF
# identification file md5wjx.txt (cmake/PafIdentification.cmake) of the
# FISCAL_PRINTER programs, written into bin/ beside them whenever one of
# them is linked (target paf_identification), and into bin/ of the prefix
# over the programs as installed there (an install may rewrite a program's
# bytes, its run path): the fiscal menu reads it from the program's folder.
function(suite_paf_identification)
  get_property(programs GLOBAL PROPERTY SUITE_FISCAL_PRINTER_PROGRAMS)
  set(script "${PROJECT_SOURCE_DIR}/cmake/PafIdentification.cmake")
  set(built "")
  set(installed "")
  foreach(p IN LISTS programs)
    list(APPEND built "$<TARGET_FILE:${p}>")
    string(APPEND installed " \"\${_bin}/$<TARGET_FILE_NAME:${p}>\"")
  endforeach()
  string(JOIN "|" joined ${built})
  set(output "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/md5wjx.txt")
  add_custom_command(
    OUTPUT "${output}"
    COMMAND ${CMAKE_COMMAND} "-DOUTPUT=${output}" "-DPROGRAMS=${joined}" -P "${script}"
    DEPENDS ${programs} "${script}"
    COMMENT "Writing the PAF-ECF identification beside the programs"
    VERBATIM)
  add_custom_target(paf_identification ALL DEPENDS "${output}")
  set(staged "${CMAKE_BINARY_DIR}/paf-identification/md5wjx.txt")
  install(CODE "
    include(\"${script}\")
    set(_bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    suite_write_paf_identification(\"${staged}\"${installed})
    file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\" TYPE FILE FILES \"${staged}\")
  " COMPONENT programs)
endfunction()

# suite_programs_target(): once every program is known, the target
# suite_programs, which builds the programs and the files installed beside
# them and nothing else (no test, no benchmark): what `make install` builds
# before `cmake --install BUILD --component programs` copies them. The
# component holds every install rule of the suite.
function(suite_programs_target)
  get_property(programs GLOBAL PROPERTY SUITE_PROGRAMS)
  add_custom_target(suite_programs)
  add_dependencies(suite_programs ${programs} paf_identification dfe_schemas)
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
  set_property(GLOBAL APPEND PROPERTY SUITE_TEST_TARGETS ${name})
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
