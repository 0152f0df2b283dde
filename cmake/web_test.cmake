# The page in headless Chromium (tests/web/page_test.mjs), opened from the site of the browser
# build in build-web/site/, with its tarball and SCORM package beside it (scripts/web.sh
# --scorm), and scorm-again from tests/web/node_modules (scripts/deps.sh web). test.sh turns TAVRO_WEB_TEST on when it could make that build; otherwise the
# test is reported as skipped, and so it is when the browser is missing at test time.
option(TAVRO_WEB_TEST "Test the browser build in build-web/ in headless Chromium" OFF)
set(TAVRO_WEB_DIR ${CMAKE_SOURCE_DIR}/build-web CACHE PATH "The browser build the page test opens")
find_program(TAVRO_NODE node)
if(TAVRO_WEB_TEST AND TAVRO_NODE)
  add_test(NAME web_page
           COMMAND ${TAVRO_NODE} ${CMAKE_SOURCE_DIR}/tests/web/page_test.mjs ${TAVRO_WEB_DIR}
                   $<TARGET_FILE:tavro> ${CMAKE_BINARY_DIR}/review)
else()
  add_test(NAME web_page
           COMMAND sh -c "echo 'skipped: no browser build (scripts/web.sh and its packages)'; exit 77")
endif()
set_tests_properties(web_page PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600)
