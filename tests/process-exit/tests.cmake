# What runs after main returns: a small program that lets the process's own
# exit tear the singletons down and then answers as the phone host would.
add_executable(advert_after_exit_probe ${CMAKE_CURRENT_LIST_DIR}/probe/AdvertAfterExitProbe.cpp)
target_include_directories(advert_after_exit_probe PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(advert_after_exit_probe PRIVATE game engine)
target_compile_definitions(advert_after_exit_probe PRIVATE TAVROX_SOURCE_DIR="${CMAKE_SOURCE_DIR}")

add_executable(test_process_exit ${CMAKE_CURRENT_LIST_DIR}/AdvertAfterExitTest.cpp)
target_include_directories(test_process_exit PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(test_process_exit PRIVATE GTest::gtest GTest::gtest_main)
target_compile_definitions(test_process_exit PRIVATE
                           TAVROX_ADVERT_PROBE="$<TARGET_FILE:advert_after_exit_probe>")
add_dependencies(test_process_exit advert_after_exit_probe)
gtest_discover_tests(test_process_exit WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} DISCOVERY_TIMEOUT 60)
