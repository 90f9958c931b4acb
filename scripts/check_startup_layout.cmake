# Fails when the program's start-up functions (scripts/startup-functions.txt) are not laid out together in
# the executable: the list has gone stale (most of its names are gone), or the link no longer orders them.
# Either way nothing is wrong but the memory a start takes; scripts/make-startup-functions renews the list.
#
# Given a readelf, it also fails when the sections of scripts/startup-layout.ld are not where it puts them.
#
#   cmake -DNM=<nm> [-DREADELF=<readelf>] -DEXE=<vyt> -DLIST=<startup-functions.txt> -P scripts/check_startup_layout.cmake
# Run by ctest as the test "startup_layout" when the link orders the functions.

file(STRINGS "${LIST}" listed)
list(LENGTH listed nListed)
if(nListed EQUAL 0)
  message(FATAL_ERROR "${LIST} names no functions")
endif()
foreach(name ${listed})
  set("listed_${name}" 1)
endforeach()

execute_process(COMMAND "${NM}" --defined-only --print-size "${EXE}" OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${NM} could not read ${EXE}")
endif()
string(REPLACE "\n" ";" symbols "${symbols}")

# Address and size of every listed function found, in hexadecimal; an alias counts once.
set(nFound 0)
set(bytes 0)
set(first "")
set(last 0)
foreach(line ${symbols})
  if(NOT line MATCHES "^([0-9a-f]+) ([0-9a-f]+) [tTwW] (.+)$")
    continue()
  endif()
  set(name "${CMAKE_MATCH_3}")
  if(NOT DEFINED "listed_${name}")
    continue()
  endif()
  math(EXPR address "0x${CMAKE_MATCH_1}")
  math(EXPR size "0x${CMAKE_MATCH_2}")
  math(EXPR nFound "${nFound} + 1")
  if(NOT DEFINED "seen_${address}")
    set("seen_${address}" 1)
    math(EXPR bytes "${bytes} + ${size}")
  endif()
  if(first STREQUAL "" OR address LESS first)
    set(first ${address})
  endif()
  math(EXPR end "${address} + ${size}")
  if(end GREATER last)
    set(last ${end})
  endif()
endforeach()

math(EXPR nWanted "${nListed} * 4 / 5")
if(nFound LESS nWanted)
  message(FATAL_ERROR "only ${nFound} of the ${nListed} start-up functions in ${LIST} are in ${EXE}: "
                      "the list is stale; renew it with scripts/make-startup-functions")
endif()
# Laid out together, they span little more than their own size (alignment pads each); spread over the code
# they span most of it.
math(EXPR span "${last} - ${first}")
math(EXPR allowed "${bytes} * 3 / 2 + 4096")
if(span GREATER allowed)
  message(FATAL_ERROR "the ${nFound} start-up functions (${bytes} bytes) span ${span} bytes of ${EXE}: "
                      "the link does not lay them out together")
endif()

# With READELF: the linkage table and _init lie just before those functions, and the constant data a start
# does not read after the unwinding tables, as scripts/startup-layout.ld asks.
if(DEFINED READELF)
  execute_process(COMMAND "${READELF}" -SW "${EXE}" OUTPUT_VARIABLE sections RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${READELF} could not read ${EXE}")
  endif()
  string(REPLACE "\n" ";" sections "${sections}")
  foreach(line ${sections})
    if(line MATCHES "\\] (\\.[a-z_.]+) +[A-Z_]+ +([0-9a-f]+) [0-9a-f]+ ([0-9a-f]+) ")
      math(EXPR "start_${CMAKE_MATCH_1}" "0x${CMAKE_MATCH_2}")
      math(EXPR "end_${CMAKE_MATCH_1}" "0x${CMAKE_MATCH_2} + 0x${CMAKE_MATCH_3}")
    endif()
  endforeach()
  foreach(section .plt .init .text .eh_frame)
    if(NOT DEFINED "start_${section}")
      message(FATAL_ERROR "${EXE} has no ${section} section")
    endif()
  endforeach()
  math(EXPR nearText "${start_.text} + 4096")
  if(NOT end_.plt LESS_EQUAL start_.text OR NOT end_.init LESS_EQUAL start_.text OR first GREATER nearText)
    message(FATAL_ERROR "the linkage table and _init of ${EXE} do not lie just before its start-up functions")
  endif()
  if(NOT DEFINED start_.rodata.cold OR start_.rodata.cold LESS end_.eh_frame)
    message(FATAL_ERROR "the constant data a start does not read do not lie after the unwinding tables of ${EXE}")
  endif()
endif()
message(STATUS "${nFound} of ${nListed} start-up functions, ${bytes} bytes, laid out in ${span} bytes")
