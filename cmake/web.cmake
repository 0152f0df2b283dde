# The browser build (Emscripten, see scripts/web.sh): the same library and main.cpp with the
# browser front end instead of the window and headless ones, giving tavro.html, tavro.js and
# tavro.wasm. Nothing is fetched: SDL2 and libpng are not used here.
#
# The site, and nothing else, goes to site/: the page (also as index.html), its script and
# wasm, the manifest, the service worker and the icons, and with TAVRO_WEB_PROBLEMS the
# teachers' problems in problems/. Beside it, tavro-web-VERSION.tar.gz
# of the site for a web server and, with TAVRO_WEB_SCORM, tavro-scorm-VERSION.zip, the site
# with its imsmanifest.xml for a learning management system.
set(TAVRO_SITE ${CMAKE_BINARY_DIR}/site)
option(TAVRO_WEB_SCORM "Also write the SCORM 1.2 package of the site" OFF)
file(STRINGS ${CMAKE_SOURCE_DIR}/src/platform/options.cpp version_line REGEX "VERSION_LINE = ")
if(NOT version_line MATCHES "\"tavro ([^\"\\\\]+)")
  message(FATAL_ERROR "no VERSION_LINE in src/platform/options.cpp")
endif()
set(TAVRO_WEB_VERSION ${CMAKE_MATCH_1})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${CMAKE_SOURCE_DIR}/src/platform/options.cpp)

file(GLOB_RECURSE TAVRO_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp)
list(REMOVE_ITEM TAVRO_SOURCES ${CMAKE_SOURCE_DIR}/src/main.cpp
     ${CMAKE_SOURCE_DIR}/src/host/window.cpp ${CMAKE_SOURCE_DIR}/src/host/headless.cpp
     ${CMAKE_SOURCE_DIR}/src/host/png_file.cpp)

# The formula parser leaves a compilation by an exception.
set(TAVRO_WEB_EXCEPTIONS -fexceptions)

add_library(tavro_core STATIC ${TAVRO_SOURCES})
tavro_folder_units(tavro_core SOURCES ${TAVRO_SOURCES} ALONE ${TAVRO_ALONE_SOURCES})
target_include_directories(tavro_core PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_compile_options(tavro_core PUBLIC -Wall -Wextra ${TAVRO_WEB_EXCEPTIONS})
include(cmake/tomlplusplus.cmake)
tavro_use_tomlplusplus(tavro_core)
include(cmake/builtin_problems.cmake)
tavro_add_builtin_problems(tavro_core)

add_executable(tavro src/main.cpp)
set_target_properties(tavro PROPERTIES SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY ${TAVRO_SITE})
target_link_libraries(tavro PRIVATE tavro_core)

set(TAVRO_WEB_PAGE ${CMAKE_SOURCE_DIR}/web/shell.html)
set(TAVRO_WEB_SCRIPT ${CMAKE_SOURCE_DIR}/web/page.js)
set_property(TARGET tavro APPEND PROPERTY LINK_DEPENDS ${TAVRO_WEB_PAGE} ${TAVRO_WEB_SCRIPT})
target_link_options(tavro PRIVATE
  ${TAVRO_WEB_EXCEPTIONS}
  --shell-file ${TAVRO_WEB_PAGE}
  --pre-js ${TAVRO_WEB_SCRIPT}
  -lidbfs.js
  # The program waits inside getch and delay: those waits return to the browser and come
  # back (asyncify). Only the page's two waits unwind.
  -sASYNCIFY
  "-sASYNCIFY_IMPORTS=[__asyncjs__page_wait_key,__asyncjs__page_sleep]"
  -sASYNCIFY_STACK_SIZE=65536
  -sEXIT_RUNTIME=1
  -sALLOW_MEMORY_GROWTH=1
  -sMINIFY_HTML=0
  "-sEXPORTED_FUNCTIONS=[_main,_web_key_text,_web_key_down,_web_layout]"
  "-sEXPORTED_RUNTIME_METHODS=[FS,IDBFS]")

# The catalogue's maker, run under node as the icon maker is.
add_executable(tavro_catalogue ${CMAKE_SOURCE_DIR}/tools/catalogue/make_catalogue.cpp)
target_include_directories(tavro_catalogue PRIVATE ${CMAKE_SOURCE_DIR}/src)
set_target_properties(tavro_catalogue PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
target_link_options(tavro_catalogue PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node
                    -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1 -sWASM_ASYNC_COMPILATION=0)
find_program(TAVRO_WEB_NODE NAMES node nodejs REQUIRED)
include(cmake/catalogue.cmake)
tavro_add_catalogue(tavro_core ${TAVRO_WEB_NODE})

# The page as an installable application that works offline after its first visit: the
# icons (drawn from the emblem by the icon maker, run under node), the manifest, and the
# service worker, whose cache is named after the program's version and the files it keeps,
# so that every new build replaces the cache of the last.
add_executable(tavro_icons ${CMAKE_SOURCE_DIR}/data/make_icons.cpp
               ${CMAKE_SOURCE_DIR}/web/png_file.cpp)
target_link_libraries(tavro_icons PRIVATE tavro_core)
# Beside the page, not among its files.
set_target_properties(tavro_icons PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
target_link_options(tavro_icons PRIVATE ${TAVRO_WEB_EXCEPTIONS} -sNODERAWFS=1 -sENVIRONMENT=node
                    -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
                    # This emscripten fetches the wasm file when node has fetch: read it instead.
                    -sWASM_ASYNC_COMPILATION=0)
# The emulator emcmake names asks node for an option that today's node no longer has.
find_program(TAVRO_WEB_NODE NAMES node nodejs REQUIRED)
set(TAVRO_WEB_ICON_SIZES 192 512)
set(TAVRO_WEB_ICONS)
foreach(size ${TAVRO_WEB_ICON_SIZES})
  list(APPEND TAVRO_WEB_ICONS icons/${size}x${size}/tavro.png)
endforeach()
list(TRANSFORM TAVRO_WEB_ICONS PREPEND ${TAVRO_SITE}/ OUTPUT_VARIABLE icon_outputs)
add_custom_command(OUTPUT ${icon_outputs}
  COMMAND ${TAVRO_WEB_NODE} $<TARGET_FILE:tavro_icons> ${TAVRO_SITE}/icons
          ${TAVRO_WEB_ICON_SIZES}
  DEPENDS tavro_icons
  COMMENT "Drawing the page's icons from the emblem")

configure_file(${CMAKE_SOURCE_DIR}/web/manifest.webmanifest ${TAVRO_SITE}/tavro.webmanifest
               COPYONLY)
# The same in English, which the page names when its screens are English (?lang=en).
configure_file(${CMAKE_SOURCE_DIR}/web/manifest-en.webmanifest ${TAVRO_SITE}/tavro-en.webmanifest
               COPYONLY)
# The page also answers for the site's folder (/), as index.html.
add_custom_command(OUTPUT ${TAVRO_SITE}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy ${TAVRO_SITE}/tavro.html ${TAVRO_SITE}/index.html
  DEPENDS tavro COMMENT "Copying the page to index.html" VERBATIM)
# The teachers' problems of the site (scripts/web.sh --problems DIR): DIR's .toml files in
# problems/ with their index, problems/index.json; without a folder the site has none.
set(TAVRO_WEB_PROBLEMS "" CACHE PATH "A folder of problem files for the site's problems/")
set(TAVRO_WEB_PROBLEM_FILES)
if(TAVRO_WEB_PROBLEMS)
  file(GLOB problem_names RELATIVE ${TAVRO_WEB_PROBLEMS} CONFIGURE_DEPENDS
       ${TAVRO_WEB_PROBLEMS}/*.toml)
  list(SORT problem_names)
  list(TRANSFORM problem_names PREPEND problems/ OUTPUT_VARIABLE TAVRO_WEB_PROBLEM_FILES)
  list(PREPEND TAVRO_WEB_PROBLEM_FILES problems/index.json)
  list(TRANSFORM problem_names PREPEND ${TAVRO_WEB_PROBLEMS}/ OUTPUT_VARIABLE problem_sources)
  list(TRANSFORM TAVRO_WEB_PROBLEM_FILES PREPEND ${TAVRO_SITE}/ OUTPUT_VARIABLE problem_outputs)
  add_custom_command(OUTPUT ${problem_outputs}
    COMMAND ${CMAKE_COMMAND} -DSITE_DIR=${TAVRO_SITE} -DPROBLEMS_DIR=${TAVRO_WEB_PROBLEMS}
            -P ${CMAKE_SOURCE_DIR}/cmake/web_problems.cmake
    DEPENDS ${problem_sources} ${CMAKE_SOURCE_DIR}/cmake/web_problems.cmake
    COMMENT "Copying the site's problems" VERBATIM)
else()
  file(REMOVE_RECURSE ${TAVRO_SITE}/problems)
  set(problem_outputs)
endif()

# What the worker keeps, as the page asks for it.
set(TAVRO_WEB_FILES tavro.html index.html tavro.js tavro.wasm tavro.webmanifest tavro-en.webmanifest
    ${TAVRO_WEB_ICONS} ${TAVRO_WEB_PROBLEM_FILES})
list(JOIN TAVRO_WEB_FILES "," page_files)
add_custom_command(OUTPUT ${TAVRO_SITE}/tavro_sw.js
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DPAGE_DIR=${TAVRO_SITE}
          -DFILES=${page_files} -P ${CMAKE_SOURCE_DIR}/cmake/web_worker.cmake
  DEPENDS tavro ${icon_outputs} ${TAVRO_SITE}/tavro.webmanifest ${TAVRO_SITE}/tavro-en.webmanifest
          ${TAVRO_SITE}/index.html
          ${problem_outputs}
          ${CMAKE_SOURCE_DIR}/web/worker.js ${CMAKE_SOURCE_DIR}/src/platform/options.cpp
          ${CMAKE_SOURCE_DIR}/cmake/web_worker.cmake
  COMMENT "Writing the page's service worker" VERBATIM)

# The site's packages, written from the site's files alone.
set(TAVRO_SITE_FILES ${TAVRO_WEB_FILES} tavro_sw.js)
list(JOIN TAVRO_SITE_FILES "," site_files)
set(TAVRO_WEB_TARBALL ${CMAKE_BINARY_DIR}/tavro-web-${TAVRO_WEB_VERSION}.tar.gz)
set(TAVRO_WEB_SCORM_ZIP ${CMAKE_BINARY_DIR}/tavro-scorm-${TAVRO_WEB_VERSION}.zip)
set(package_outputs ${TAVRO_WEB_TARBALL})
if(TAVRO_WEB_SCORM)
  list(APPEND package_outputs ${TAVRO_WEB_SCORM_ZIP})
endif()
add_custom_command(OUTPUT ${package_outputs}
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DBINARY_DIR=${CMAKE_BINARY_DIR}
          -DSITE_DIR=${TAVRO_SITE} -DFILES=${site_files} -DVERSION=${TAVRO_WEB_VERSION}
          -DSCORM=${TAVRO_WEB_SCORM} -P ${CMAKE_SOURCE_DIR}/cmake/web_packages.cmake
  DEPENDS ${TAVRO_SITE}/tavro_sw.js ${CMAKE_SOURCE_DIR}/cmake/web_packages.cmake
          ${CMAKE_SOURCE_DIR}/web/imsmanifest.xml
  COMMENT "Packing the site" VERBATIM)
add_custom_target(tavro_page ALL DEPENDS ${TAVRO_SITE}/tavro_sw.js ${package_outputs})
