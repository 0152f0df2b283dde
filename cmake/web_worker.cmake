# Writes PAGE_DIR/tavro_sw.js from web/worker.js: the files it keeps (FILES, relative to
# PAGE_DIR, separated by commas) and its cache name, "tavro-" with the program's version and a digest of those
# files, so that a new build (a new version, or only new files) has a cache of its own.
# Run by the browser build: cmake -DSOURCE_DIR=... -DPAGE_DIR=... -DFILES=a,b -P this file.
file(STRINGS ${SOURCE_DIR}/src/platform/options.cpp version_line REGEX "VERSION_LINE = ")
if(NOT version_line MATCHES "\"tavro ([^\"\\\\]+)")
  message(FATAL_ERROR "no VERSION_LINE in src/platform/options.cpp")
endif()
set(version ${CMAKE_MATCH_1})
string(REPLACE "," ";" FILES "${FILES}")
set(digests)
set(names)
foreach(name ${FILES})
  file(SHA256 ${PAGE_DIR}/${name} digest)
  string(APPEND digests "${digest} ${name}\n")
  list(APPEND names "'${name}'")
endforeach()
string(SHA256 digest "${digests}")
string(SUBSTRING ${digest} 0 12 digest)
set(TAVRO_CACHE "tavro-${version}-${digest}")
list(JOIN names ", " TAVRO_FILES)
configure_file(${SOURCE_DIR}/web/worker.js ${PAGE_DIR}/tavro_sw.js @ONLY)
