# The host bridge run inside a real JVM: a shared library of the game's
# bridge plus the driver's natives, loaded by tests/jvm/java/BridgeTest.
# It needs a JDK, and a JVM cannot load a sanitizer-built library without the
# sanitizer runtime preloaded into the JVM itself, so those builds skip it.
if(NOT JNI_FOUND OR NOT Java_JAVAC_EXECUTABLE)
  message(STATUS "No JDK found: the JVM bridge test is skipped")
  return()
endif()
if(TAVROX_SANITIZE OR TAVROX_FUZZ)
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
