# The English catalogue (po/en.po, and any further po/en-*.po read as parts of it)
# becomes the table the program looks its English texts up in, made at build time by tavro_catalogue
# (tools/catalogue/make_catalogue.cpp). The maker checks the catalogue against the sources:
# the build fails, naming the file, line and text, where a Cyrillic "..."_cp literal of the
# folders TAVRO_CATALOGUE_FOLDERS has no English entry, or an entry's markup is unbalanced.
set(TAVRO_CATALOGUE_FOLDERS "src" CACHE STRING
    "The folders or files (below the source folder) whose texts must all have English entries")

file(GLOB TAVRO_CATALOGUE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/po/en.po
     ${CMAKE_SOURCE_DIR}/po/en-*.po)
list(SORT TAVRO_CATALOGUE_FILES)
set(TAVRO_CATALOGUE_SOURCES)
foreach(folder ${TAVRO_CATALOGUE_FOLDERS})
  if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/${folder})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp
         ${CMAKE_SOURCE_DIR}/${folder}/*.hpp)
    list(APPEND TAVRO_CATALOGUE_SOURCES ${found})
  elseif(EXISTS ${CMAKE_SOURCE_DIR}/${folder})
    list(APPEND TAVRO_CATALOGUE_SOURCES ${CMAKE_SOURCE_DIR}/${folder}) # one file
  else()
    message(FATAL_ERROR "TAVRO_CATALOGUE_FOLDERS: no folder or file ${folder}")
  endif()
endforeach()
list(REMOVE_DUPLICATES TAVRO_CATALOGUE_SOURCES)
list(SORT TAVRO_CATALOGUE_SOURCES)
set(TAVRO_CATALOGUE_TABLE ${CMAKE_BINARY_DIR}/generated/catalogue_en.cpp)

# RUNNER: how the maker is started (empty, or node for the browser build's).
function(tavro_add_catalogue target runner)
  add_custom_command(OUTPUT ${TAVRO_CATALOGUE_TABLE}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
    COMMAND ${runner} $<TARGET_FILE:tavro_catalogue> ${TAVRO_CATALOGUE_TABLE}
            ${CMAKE_SOURCE_DIR} --po ${TAVRO_CATALOGUE_FILES}
            --sources ${TAVRO_CATALOGUE_SOURCES}
    DEPENDS tavro_catalogue ${TAVRO_CATALOGUE_FILES} ${TAVRO_CATALOGUE_SOURCES}
    COMMENT "Checking the English catalogue and making its table" VERBATIM)
  target_sources(${target} PRIVATE ${TAVRO_CATALOGUE_TABLE})
endfunction()
