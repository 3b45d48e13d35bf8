# Helpers that turn source folders into targets, so adding a file needs no
# CMake edit: every .cpp below a module folder belongs to that module.

# tavrox_module(NAME DIR [DEPS ...]): a static library from DIR/*.cpp.
function(tavrox_module name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT sources)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARGN})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()

# tavrox_test_folders(PREFIX ROOT LIBS ...): one GoogleTest executable per
# sub-folder of ROOT, named PREFIX_<folder>, linked against LIBS (or, when a
# target named <PREFIX-less lib prefix>_<folder> exists, that one first).
function(tavrox_test_folders prefix root)
  file(GLOB entries RELATIVE ${root} CONFIGURE_DEPENDS ${root}/*)
  foreach(entry ${entries})
    # The bridge's own tests need the JNI headers.
    if(entry STREQUAL "host" AND NOT TAVROX_HAVE_JNI)
      continue()
    endif()
    if(IS_DIRECTORY ${root}/${entry})
      file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${root}/${entry}/*.cpp)
      if(sources)
        set(target ${prefix}_${entry})
        add_executable(${target} ${sources})
        target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
        target_link_libraries(${target} PRIVATE test_support ${ARGN} GTest::gtest GTest::gtest_main GTest::gmock
                              Threads::Threads)
        target_compile_definitions(${target} PRIVATE
          TAVROX_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
          TAVROX_BINARY_DIR="${CMAKE_BINARY_DIR}")
        gtest_discover_tests(${target} WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                             DISCOVERY_TIMEOUT 60
                             PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy")
      endif()
    endif()
  endforeach()
endfunction()
