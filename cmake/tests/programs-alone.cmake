# What `make install` builds and installs, read from its recipe (make -n):
# the target of its `cmake --build` must link each of PROGRAMS once and
# nothing else (no test, no benchmark, no object of a tests/, testing/ or
# bench/ folder), and its `cmake --install` must take the component
# "programs".
#   cmake -DSOURCE=... -DBUILD=... -DNINJA=... -DPROGRAMS=a|b|... -P programs-alone.cmake
execute_process(COMMAND make -n -C "${SOURCE}" install "BUILD=${BUILD}" "PREFIX=${BUILD}/not-installed"
  OUTPUT_VARIABLE recipe RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "make -n install failed:\n${recipe}")
endif()
if(NOT recipe MATCHES "cmake --build [^\n]* --target ([A-Za-z0-9_.-]+)")
  message(FATAL_ERROR "make install builds no target of its own (it builds everything):\n${recipe}")
endif()
set(target "${CMAKE_MATCH_1}")
if(NOT recipe MATCHES "cmake --install [^\n]*--component programs")
  message(FATAL_ERROR "make install does not install the component \"programs\":\n${recipe}")
endif()

execute_process(COMMAND "${NINJA}" -C "${BUILD}" -t commands "${target}" OUTPUT_VARIABLE commands RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "ninja -t commands ${target} failed")
endif()
string(REGEX MATCHALL " -o bin/[^ \n]+" links "${commands}")
list(TRANSFORM links REPLACE "^ -o bin/" "")
list(SORT links)
string(REPLACE "|" ";" expected "${PROGRAMS}")
list(SORT expected)
if(NOT links STREQUAL expected)
  message(FATAL_ERROR "make install (target ${target}) links: ${links}\nthe programs are: ${expected}")
endif()
if(commands MATCHES "[^ \n]*/(tests|testing|bench)/CMakeFiles/[^ \n]*")
  message(FATAL_ERROR "make install (target ${target}) builds ${CMAKE_MATCH_0}")
endif()
string(REGEX MATCHALL "\n" lines "${commands}")
list(LENGTH lines count)
message(STATUS "make install builds ${count} steps of target ${target}, the programs: ${links}")
