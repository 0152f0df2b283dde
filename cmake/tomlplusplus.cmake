# The settings and the problem files are TOML, read with toml++ (libtomlplusplus-dev):
# header-only, so that the page builds it as well. Its headers alone are put on the include
# path (a link to the host's folder), so that the browser build does not see the host's
# other headers.
find_path(TOMLPP_INCLUDE_DIR toml++/toml.h PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/tomlplusplus)
file(CREATE_LINK ${TOMLPP_INCLUDE_DIR}/toml++ ${CMAKE_BINARY_DIR}/tomlplusplus/toml++ SYMBOLIC)

function(tavro_use_tomlplusplus target)
  target_include_directories(${target} SYSTEM PRIVATE ${CMAKE_BINARY_DIR}/tomlplusplus)
endfunction()
