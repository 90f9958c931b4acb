# Fails when an executable of the program loads Qt PrintSupport at start, or could not load the print module.
# Only the print module may name Qt PrintSupport among its needed libraries (readelf -d), and each executable
# must export every function of the program the module calls (the module's undefined symbols without a
# symbol version, which the program's libraries define).
#
#   cmake -DREADELF=<readelf> -DNM=<nm> -DMODULE=<vyt-print.so> -DEXES=<exe>,<exe> -P scripts/check_print_module.cmake
# Also run by ctest as the test "print_module_links".

function(needed_libraries file out)
  execute_process(COMMAND ${READELF} -d ${file} OUTPUT_VARIABLE dynamic RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${READELF} could not read ${file}")
  endif()
  string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*\\[[^]\n]+\\]" entries "${dynamic}")
  set(${out} "${entries}" PARENT_SCOPE)
endfunction()

needed_libraries(${MODULE} module_needed)
if(NOT module_needed MATCHES "libQt6PrintSupport")
  message(FATAL_ERROR "${MODULE} does not need Qt PrintSupport: it is not the print module, or readelf's "
                      "output is not understood")
endif()

execute_process(COMMAND ${NM} -D --undefined-only ${MODULE} OUTPUT_VARIABLE undefined)
string(REGEX MATCHALL "(^|\n)[ \t]*U[ \t]+[^ \t@\n]+(\n|$)" imports "${undefined}")
set(wanted)
foreach(line ${imports})
  string(REGEX REPLACE "^[\n \t]*U[ \t]+([^ \t@\n]+)\n?$" "\\1" symbol "${line}")
  list(APPEND wanted ${symbol})
endforeach()

set(faults 0)
string(REPLACE "," ";" exes "${EXES}")
foreach(exe ${exes})
  needed_libraries(${exe} needed)
  if(NOT needed MATCHES "libQt6Core")
    message(SEND_ERROR "${exe}: readelf shows no Qt Core among the needed libraries; its output is not understood")
    math(EXPR faults "${faults} + 1")
  endif()
  if(needed MATCHES "libQt6PrintSupport")
    message(SEND_ERROR "${exe} needs Qt PrintSupport at start; only the print module may link it")
    math(EXPR faults "${faults} + 1")
  endif()
  execute_process(COMMAND ${NM} -D --defined-only ${exe} OUTPUT_VARIABLE defined)
  string(REGEX MATCHALL "[^ \t\n]+(\n|$)" names "${defined}")
  string(REPLACE "\n" "" names "${names}")
  set(missing)
  foreach(symbol ${wanted})
    list(FIND names ${symbol} at)
    if(at LESS 0)
      list(APPEND missing ${symbol})
    endif()
  endforeach()
  if(missing)
    list(LENGTH missing n)
    message(SEND_ERROR "${exe} does not export ${n} function(s) the print module calls: ${missing}")
    math(EXPR faults "${faults} + 1")
  endif()
endforeach()
list(LENGTH wanted n_wanted)
if(faults EQUAL 0)
  message(STATUS "No executable needs Qt PrintSupport; each exports the ${n_wanted} symbols the module calls")
endif()
