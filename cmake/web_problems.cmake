# Puts the teachers' problem files of PROBLEMS_DIR (every .toml file there, in name order)
# into SITE_DIR/problems/ with the index the page reads, problems/index.json: a JSON list
# of the files' names. Without PROBLEMS_DIR the site has no problems/ folder. A name the
# page would not take (letters, digits, _ . - only, ending in .toml) stops the build.
# Run by the browser build: cmake -DSITE_DIR=... [-DPROBLEMS_DIR=...] -P this file.
file(REMOVE_RECURSE ${SITE_DIR}/problems)
if(NOT PROBLEMS_DIR)
  return()
endif()
if(NOT IS_DIRECTORY ${PROBLEMS_DIR})
  message(FATAL_ERROR "no folder of problems: ${PROBLEMS_DIR}")
endif()
file(GLOB names RELATIVE ${PROBLEMS_DIR} ${PROBLEMS_DIR}/*.toml)
list(SORT names)
set(index)
foreach(name ${names})
  if(NOT name MATCHES "^[A-Za-z0-9_][A-Za-z0-9_.-]*\\.toml$")
    message(FATAL_ERROR "a problem file's name the page does not take: ${name} "
                        "(letters, digits, _ . - only)")
  endif()
  file(COPY ${PROBLEMS_DIR}/${name} DESTINATION ${SITE_DIR}/problems)
  list(APPEND index "\"${name}\"")
endforeach()
list(JOIN index ", " index)
file(WRITE ${SITE_DIR}/problems/index.json "[${index}]\n")
