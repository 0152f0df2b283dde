# Folder units: the sources of a target that lie in one folder are compiled as one unit, so
# that the headers they share (the standard library's above all) are read and their
# templates instantiated once for the folder, not once for each file. A file given in
# ALONE keeps a unit of its own.
#
# A unit holds its files one after another: names a file keeps to itself (an unnamed
# namespace, a using-directive) reach the files after it. Modules that follow one outline
# (the figures, the front ends) and so give their helpers the same names stand alone.
#
# -DTAVRO_FOLDER_UNITS=OFF compiles every file alone, as a change to one file is then
# compiled quicker, and as each file must compile so (its includes are its own).
option(TAVRO_FOLDER_UNITS "Compile the files of a folder as one unit" ON)
function(tavro_folder_units target)
  if(NOT TAVRO_FOLDER_UNITS)
    return()
  endif()
  cmake_parse_arguments(PARSE_ARGV 1 UNITS "" "" "SOURCES;ALONE")
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  # gcc takes the files of a unit for headers and warns of every class in a file's unnamed
  # namespace that a class outside it uses (a test's fixture, say).
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  foreach(src ${UNITS_SOURCES})
    get_filename_component(folder ${src} DIRECTORY)
    get_filename_component(folder ${folder} NAME)
    set_property(SOURCE ${src} TARGET_DIRECTORY ${target} PROPERTY UNITY_GROUP ${folder})
  endforeach()
  foreach(src ${UNITS_ALONE})
    set_property(SOURCE ${src} TARGET_DIRECTORY ${target} PROPERTY SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
endfunction()

# The system's own files that stand alone.
set(TAVRO_ALONE_SOURCES
    ${CMAKE_SOURCE_DIR}/src/formula/parser.cpp
    ${CMAKE_SOURCE_DIR}/src/host/headless.cpp
    ${CMAKE_SOURCE_DIR}/src/host/window.cpp
    ${CMAKE_SOURCE_DIR}/src/host/window_x11.cpp
    ${CMAKE_SOURCE_DIR}/src/problems/figure_offset_crank.cpp
    ${CMAKE_SOURCE_DIR}/src/problems/figure_slider_rod.cpp
    ${CMAKE_SOURCE_DIR}/src/problems/figure_square.cpp
    ${CMAKE_SOURCE_DIR}/src/problems/hints.cpp
    ${CMAKE_SOURCE_DIR}/src/problems/problem_run.cpp
    ${CMAKE_SOURCE_DIR}/src/problems/questions.cpp)
