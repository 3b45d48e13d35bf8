# The host bridge run inside a real JVM: a shared library of the game's
# bridge plus the driver's natives, loaded by tests/jvm/java/BridgeTest.
# It needs a JDK. A sanitizer build runs it with the sanitizers' runtime
# preloaded into the VM (below), which clang's shared runtime allows; GCC and
# fuzzing builds skip it.
if(NOT JNI_FOUND OR NOT Java_JAVAC_EXECUTABLE)
  message(STATUS "No JDK found: the JVM bridge test is skipped")
  return()
endif()
if(TAVROX_FUZZ OR (TAVROX_SANITIZE AND NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang"))
  message(STATUS "Sanitizer build: the JVM bridge test is skipped")
  return()
endif()
set(jvm_test_dir ${CMAKE_CURRENT_LIST_DIR})
add_library(tavrox_bridge_jvmtest SHARED ${jvm_test_dir}/native/BridgeTestNatives.cpp)
target_include_directories(tavrox_bridge_jvmtest PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(tavrox_bridge_jvmtest PRIVATE game)
# The VM looks these up by name; nothing in the library references them.
target_link_options(tavrox_bridge_jvmtest PRIVATE
  "LINKER:--undefined=JNI_OnLoad"
  "LINKER:--undefined=Java_com_plexa_Tavrox_TavroxJNI_nativeactionFinished"
  "LINKER:--no-undefined")

add_test(NAME jvm_bridge
  COMMAND ${CMAKE_COMMAND}
          -DJAVAC=${Java_JAVAC_EXECUTABLE} -DJAVA=${Java_JAVA_EXECUTABLE}
          -DSRC=${jvm_test_dir}/java -DOUT=${CMAKE_CURRENT_BINARY_DIR}/jvm-classes
          -DLIB=$<TARGET_FILE:tavrox_bridge_jvmtest>
          -P ${jvm_test_dir}/RunJvmTest.cmake)
set_tests_properties(jvm_bridge PROPERTIES TIMEOUT 120 ENVIRONMENT "SDL_AUDIODRIVER=dummy")
# A sanitizer build: the library takes the sanitizers' runtime from a shared
# copy, which the VM gets preloaded (first, as ASan wants); the VM itself
# catches SIGSEGV on purpose (its null checks), so ASan must leave it alone,
# and LeakSanitizer's exit-time scan cannot stop the VM's threads (it dies
# in javac already), so leaks are not looked for in this one.
if(TAVROX_SANITIZE)
  target_link_options(tavrox_bridge_jvmtest PRIVATE -shared-libasan)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libclang_rt.asan-x86_64.so
                  OUTPUT_VARIABLE asan_runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
  set_tests_properties(jvm_bridge PROPERTIES ENVIRONMENT
    "SDL_AUDIODRIVER=dummy;LD_PRELOAD=${asan_runtime};ASAN_OPTIONS=handle_segv=0:detect_leaks=0:alloc_dealloc_mismatch=0")
endif()
