# The browser build (Emscripten, see scripts/web.sh): the same library and main.cpp with the
# browser front end instead of the window and headless ones, giving tavro.html, tavro.js and
# tavro.wasm. Nothing is fetched: SDL2 and libpng are not used here.

file(GLOB_RECURSE TAVRO_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp)
list(REMOVE_ITEM TAVRO_SOURCES ${CMAKE_SOURCE_DIR}/src/main.cpp
     ${CMAKE_SOURCE_DIR}/src/platform/window.cpp ${CMAKE_SOURCE_DIR}/src/platform/headless.cpp
     ${CMAKE_SOURCE_DIR}/src/platform/png_file.cpp)

# The formula parser leaves a compilation by an exception.
set(TAVRO_WEB_EXCEPTIONS -fexceptions)

add_library(tavro_core STATIC ${TAVRO_SOURCES})
target_include_directories(tavro_core PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_compile_options(tavro_core PUBLIC -Wall -Wextra ${TAVRO_WEB_EXCEPTIONS})

add_executable(tavro src/main.cpp)
set_target_properties(tavro PROPERTIES SUFFIX ".html")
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
  "-sEXPORTED_FUNCTIONS=[_main,_web_key_text,_web_key_down]"
  "-sEXPORTED_RUNTIME_METHODS=[FS,IDBFS]")
