# Browser tests of the web build: the system Chromium driven by puppeteer-core
# over the page scripts/web-build makes (./test builds it first and names it
# in TAVROX_WEB_PAGE). One ctest entry per *.test.mjs, so they run side by side.
find_program(TAVROX_NODE node)
if(TAVROX_NODE AND EXISTS /usr/bin/chromium AND TARGET tavrox)
  file(GLOB browser_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.test.mjs)
  foreach(test_file ${browser_tests})
    get_filename_component(name ${test_file} NAME_WE)
    add_test(NAME browser_${name} COMMAND ${TAVROX_NODE} ${test_file}
             WORKING_DIRECTORY ${CMAKE_CURRENT_LIST_DIR})
    set_tests_properties(browser_${name} PROPERTIES TIMEOUT 300 LABELS browser
                         ENVIRONMENT "TAVROX_EXE=$<TARGET_FILE:tavrox>")
  endforeach()
endif()
