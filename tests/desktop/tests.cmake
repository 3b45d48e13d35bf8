# The desktop host: unit tests of its parts (built from the host's sources
# without its main) and end-to-end runs of the tavrox binary.
if(TARGET tavrox)
  file(GLOB host_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/desktop/*.cpp)
  list(FILTER host_sources EXCLUDE REGEX "/main\\.cpp$")
  file(GLOB host_test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
  add_executable(test_desktop ${host_sources} ${host_test_sources})
  target_include_directories(test_desktop PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(test_desktop PRIVATE test_support game engine PkgConfig::SDL2 GTest::gtest
                        GTest::gtest_main Threads::Threads)
  target_compile_definitions(test_desktop PRIVATE TAVROX_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                             TAVROX_EXE="$<TARGET_FILE:tavrox>")
  add_dependencies(test_desktop tavrox)
  gtest_discover_tests(test_desktop WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy" TIMEOUT 120)
endif()
