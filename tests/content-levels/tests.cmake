# Level content: the scene files agree with their recipes, the shipped
# assets pass the content checker, and the checker's own tests.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_FOUND)
  add_test(NAME content_levels_agree_with_recipes
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/build-levels --check
           WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  # The balancing tool on one premade and one random level (four short races).
  add_test(NAME level_report_smoke
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/level_report_smoke.py
                   ${CMAKE_SOURCE_DIR}/tools/level-report $<TARGET_FILE:tavrox>
           WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
endif()

# The checker is built in tools/ (added after tests/), so name it by generator
# expression only.
add_test(NAME content_levels_check_assets
         COMMAND $<TARGET_FILE:check-content> ${CMAKE_SOURCE_DIR}/assets
         WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})

file(GLOB checker_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/src/check-content/*.cpp)
list(FILTER checker_sources EXCLUDE REGEX "/main\\.cpp$")
file(GLOB checker_test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
if(checker_sources AND checker_test_sources)
  add_executable(test_content_levels ${checker_sources} ${checker_test_sources})
  target_include_directories(test_content_levels PRIVATE ${CMAKE_SOURCE_DIR}
                             ${CMAKE_SOURCE_DIR}/tools/src/check-content)
  target_link_libraries(test_content_levels PRIVATE game engine rube GTest::gtest
                        GTest::gtest_main Threads::Threads)
  target_compile_definitions(test_content_levels PRIVATE TAVROX_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                             TAVROX_CHECK_CONTENT="$<TARGET_FILE:check-content>")
  add_dependencies(test_content_levels check-content)
  gtest_discover_tests(test_content_levels WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                       DISCOVERY_TIMEOUT 60)
endif()
