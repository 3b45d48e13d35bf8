# -DTAVROX_SANITIZE=ON: AddressSanitizer (with leak checking) and
# UndefinedBehaviorSanitizer, float-to-int overflow included, for the
# sanitizer suite (scripts/test-sanitized builds it in build-asan). Any report
# stops the program, so a test that triggers one fails.
option(TAVROX_SANITIZE "Build with ASan, UBSan and LeakSanitizer" OFF)
if(TAVROX_SANITIZE)
  set(TAVROX_SANITIZE_FLAGS
      -fsanitize=address,undefined,float-cast-overflow
      -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${TAVROX_SANITIZE_FLAGS})
  add_link_options(${TAVROX_SANITIZE_FLAGS})
  # GCC's flow analysis sees ASan's instrumentation and warns about
  # uninitialised values inside the standard library (std::regex, std::function)
  # that plain builds never see; those warnings are noise here.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-Wno-maybe-uninitialized)
  endif()
endif()

# -DTAVROX_FUZZ=ON (with clang): every library gets libFuzzer's coverage and
# the same sanitizers, and the targets in fuzz/ become libFuzzer programs
# (scripts/fuzz builds them in build-fuzz).
option(TAVROX_FUZZ "Build the fuzz targets for libFuzzer (clang only)" OFF)
if(TAVROX_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "TAVROX_FUZZ needs clang (CXX=clang++)")
  endif()
  set(TAVROX_FUZZ_FLAGS
      -fsanitize=fuzzer-no-link,address,undefined,float-cast-overflow
      -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${TAVROX_FUZZ_FLAGS})
  add_link_options(-fsanitize=address,undefined)
endif()
