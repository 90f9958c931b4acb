# Makes the linker response file with which an executable exports the program's functions the print module
# calls: every undefined symbol of the module without a symbol version (those with one are the libraries'
# it links, Qt's and the C and C++ runtimes'), and not weak (the runtime's optional hooks).
#
#   cmake -DNM=<nm> -DMODULE=<vyt-print.so> -DOUT=<file.rsp> -P scripts/print_module_exports.cmake
# The response file names each symbol as undefined, so the archive member that defines it is linked in even
# when only the module needs it, and gives the dynamic list that exports them. It is rewritten only when it
# changes, so the executables are linked again only then.

execute_process(COMMAND ${NM} -D --undefined-only ${MODULE} OUTPUT_VARIABLE undefined RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${NM} could not read ${MODULE}")
endif()
string(REPLACE "\n" ";" lines "${undefined}")
set(symbols)
foreach(line ${lines})
  if(line MATCHES "^[ \t]*U[ \t]+([^ \t@]+)$")
    list(APPEND symbols ${CMAKE_MATCH_1})
  endif()
endforeach()
list(SORT symbols)
if(NOT symbols)
  message(FATAL_ERROR "${MODULE} calls none of the program's functions: the module cannot have been read")
endif()

set(list_file ${OUT}.list)
set(dynamic_list "{\n")
set(options "")
foreach(symbol ${symbols})
  string(APPEND dynamic_list "  ${symbol};\n")
  string(APPEND options "--undefined=${symbol}\n")
endforeach()
string(APPEND dynamic_list "};\n")
string(APPEND options "--dynamic-list=${list_file}\n")
file(WRITE ${list_file}.new "${dynamic_list}")
file(WRITE ${OUT}.new "${options}")
file(COPY_FILE ${list_file}.new ${list_file} ONLY_IF_DIFFERENT)
file(COPY_FILE ${OUT}.new ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${list_file}.new ${OUT}.new)
