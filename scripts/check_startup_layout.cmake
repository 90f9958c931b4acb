# Fails when the program's start-up functions (scripts/startup-functions.txt) are not laid out together in
# the executable: the list has gone stale (most of its names are gone), or the link no longer orders them.
# Either way nothing is wrong but the memory a start takes; scripts/make-startup-functions renews the list.
#
#   cmake -DNM=<nm> -DEXE=<vyt> -DLIST=<startup-functions.txt> -P scripts/check_startup_layout.cmake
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
message(STATUS "${nFound} of ${nListed} start-up functions, ${bytes} bytes, laid out in ${span} bytes")
