# The textbook's problems (data/problems/*.toml) are built into the program, so that it runs
# with no files on disk: each file's text becomes a string of the generated source, made
# again whenever a file changes.
file(GLOB TAVRO_PROBLEM_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/problems/*.toml)
list(SORT TAVRO_PROBLEM_FILES)
set(TAVRO_BUILTIN_ENTRIES "")
foreach(file ${TAVRO_PROBLEM_FILES})
  get_filename_component(name ${file} NAME)
  file(READ ${file} text)
  string(APPEND TAVRO_BUILTIN_ENTRIES "    {\"${name}\", R\"tavro(${text})tavro\"},\n")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
endforeach()
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/generated/builtin_problems.cpp CONTENT
"// Made by cmake/builtin_problems.cmake from data/problems/: do not edit.
#include \"problems/builtin_problems.hpp\"

namespace problems {

namespace {
const BuiltinFile FILES[] = {
@TAVRO_BUILTIN_ENTRIES@};
} // namespace

std::span<const BuiltinFile> builtin_problem_files() {
    return FILES;
}

} // namespace problems
" @ONLY)

function(tavro_add_builtin_problems target)
  target_sources(${target} PRIVATE ${CMAKE_BINARY_DIR}/generated/builtin_problems.cpp)
endfunction()
