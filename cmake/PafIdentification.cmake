# The PAF-ECF identification file md5wjx.txt, which the fiscal menu's
# "PAF ECF" report prints line by line from the programs' folder: for each
# program that drives the fiscal printer, a line with its file name and one
# with its MD5 as the coupon's footer prints it ("MD5: " and 32 upper-case
# hexadecimal digits).
#
# As a script: cmake -DOUTPUT=file -DPROGRAMS=path|path|... -P PafIdentification.cmake
# Included: suite_write_paf_identification(output program...).

function(suite_write_paf_identification output)
  set(text "")
  foreach(program IN LISTS ARGN)
    if(NOT EXISTS "${program}")
      message(FATAL_ERROR "PAF-ECF identification: ${program} does not exist")
    endif()
    get_filename_component(name "${program}" NAME)
    file(MD5 "${program}" md5)
    string(TOUPPER "${md5}" md5)
    string(APPEND text "Arquivo: ${name}\nMD5: ${md5}\n")
  endforeach()
  # rewritten only when it changes, so a build without a relink leaves it
  file(CONFIGURE OUTPUT "${output}" CONTENT "${text}" @ONLY)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND DEFINED OUTPUT)
  string(REPLACE "|" ";" _programs "${PROGRAMS}")
  suite_write_paf_identification("${OUTPUT}" ${_programs})
endif()
