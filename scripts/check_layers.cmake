# Fails when a source file includes a header of a folder it must not look into. The layers, lowest first:
# core and data; controls; view, calc and output (which do not include each other); app. The command-line
# tools (tools/) stand beside app: they may use everything below it. Tests, benchmarks and fuzz targets may
# include anything.
#
#   cmake -DSOURCE_DIR=<repository> -P scripts/check_layers.cmake
# Also run by ctest as the test "layer_check".

if(NOT SOURCE_DIR)
  get_filename_component(SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
endif()

set(ALLOWED_core core data)
set(ALLOWED_data core data)
set(ALLOWED_controls core data controls)
set(ALLOWED_view core data controls view)
set(ALLOWED_calc core data controls calc)
set(ALLOWED_output core data controls output)
set(ALLOWED_app core data controls view calc output app)
set(ALLOWED_tools core data controls view calc output tools)
set(FOLDERS core data controls view calc output app tools)

set(violations 0)
foreach(folder ${FOLDERS})
  file(GLOB_RECURSE sources LIST_DIRECTORIES false RELATIVE "${SOURCE_DIR}"
       "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.hpp" "${SOURCE_DIR}/${folder}/*.cpp")
  foreach(source ${sources})
    get_filename_component(source_dir "${source}" DIRECTORY)
    file(STRINGS "${SOURCE_DIR}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]+[\">]")
    foreach(line ${includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]+)[\">].*$" "\\1" header "${line}")
      # A header is named from the repository's root ("view/VytView.h", also in angle brackets, as the root
      # is an include folder) or, in quotes without a folder, beside the file that includes it; "../" climbs
      # as written.
      if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"" AND (header MATCHES "^\\.\\./|^\\./" OR NOT header MATCHES "/"))
        get_filename_component(resolved "${SOURCE_DIR}/${source_dir}/${header}" ABSOLUTE)
        file(RELATIVE_PATH header "${SOURCE_DIR}" "${resolved}")
      endif()
      string(REGEX MATCH "^[^/]+" target_folder "${header}")
      list(FIND FOLDERS "${target_folder}" known)
      if(known EQUAL -1)
        continue() # not one of the program's folders (generated headers, tests' own helpers)
      endif()
      list(FIND ALLOWED_${folder} "${target_folder}" allowed)
      if(allowed EQUAL -1)
        message(SEND_ERROR "${source}: includes \"${header}\", but ${folder}/ may include only: "
                           "${ALLOWED_${folder}}")
        math(EXPR violations "${violations} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

if(violations GREATER 0)
  message(FATAL_ERROR "${violations} include(s) across the layers")
endif()
message(STATUS "layers: every include looks down")
