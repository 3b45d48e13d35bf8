# Compiles the Java driver and the bridge double, then runs the driver against
# the native test library. -Xcheck:jni makes the VM check every JNI call; any
# warning it prints (pending exception, bad reference) fails the test.
# Inputs: JAVAC, JAVA, SRC (java sources), OUT (class folder), LIB (library).
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
file(GLOB_RECURSE sources ${SRC}/*.java)
execute_process(COMMAND ${JAVAC} -d ${OUT} ${sources} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "javac failed (${rc})")
endif()
get_filename_component(libdir ${LIB} DIRECTORY)
execute_process(
  COMMAND ${JAVA} -Xcheck:jni -Djava.library.path=${libdir} -Dbridge.lib=${LIB} -cp ${OUT}
          BridgeTest
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "BridgeTest failed (${rc})")
endif()
if("${out}${err}" MATCHES "WARNING in native method|FATAL ERROR in native method")
  message(FATAL_ERROR "the JVM's JNI checks reported a fault")
endif()
