cmake_policy(SET CMP0057 NEW) # IN_LIST
# Packs the site of the browser build (SITE_DIR, its FILES separated by commas):
# BINARY_DIR/tavro-web-VERSION.tar.gz, the site in a folder tavro-web-VERSION/, for a web
# server; and when SCORM is on, BINARY_DIR/tavro-scorm-VERSION.zip, the site's files with
# imsmanifest.xml (from web/imsmanifest.xml) at the top, a SCORM 1.2 package for a learning
# management system. Run by the browser build: cmake -D... -P this file.
string(REPLACE "," ";" FILES "${FILES}")
set(packing ${BINARY_DIR}/packing)

# Whatever else is in the site's folder (left by an older build) is no file of the site.
file(GLOB_RECURSE present RELATIVE ${SITE_DIR} ${SITE_DIR}/*)
foreach(name ${present})
  if(NOT name IN_LIST FILES)
    file(REMOVE ${SITE_DIR}/${name})
  endif()
endforeach()
file(REMOVE_RECURSE ${packing})

# Every file of the packages has the time of the page, so that a package of the same files
# is the same package.
file(TIMESTAMP ${SITE_DIR}/tavro.html mtime "%Y-%m-%d %H:%M:%S" UTC)

set(folder tavro-web-${VERSION})
foreach(name ${FILES})
  get_filename_component(dir ${name} DIRECTORY)
  file(COPY ${SITE_DIR}/${name} DESTINATION ${packing}/${folder}/${dir})
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E tar czf ${BINARY_DIR}/${folder}.tar.gz
                        "--mtime=${mtime} UTC" ${folder}
                WORKING_DIRECTORY ${packing} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "could not write ${BINARY_DIR}/${folder}.tar.gz")
endif()

set(zip ${BINARY_DIR}/tavro-scorm-${VERSION}.zip)
file(REMOVE ${zip})
if(SCORM)
  set(TAVRO_VERSION ${VERSION})
  set(TAVRO_FILES)
  foreach(name ${FILES})
    string(APPEND TAVRO_FILES "      <file href=\"${name}\"/>\n")
  endforeach()
  string(STRIP "${TAVRO_FILES}" TAVRO_FILES)
  configure_file(${SOURCE_DIR}/web/imsmanifest.xml ${packing}/${folder}/imsmanifest.xml @ONLY)
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip "--mtime=${mtime} UTC"
                          imsmanifest.xml ${FILES}
                  WORKING_DIRECTORY ${packing}/${folder} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "could not write ${zip}")
  endif()
endif()
file(REMOVE_RECURSE ${packing})
