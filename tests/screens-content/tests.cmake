# The logo and landing scene files in assets/templates must be what
# tools/build-screens makes from content/screens (rebuilt into a scratch
# folder and compared byte for byte).
find_program(TAVROX_PYTHON3 python3)
if(TAVROX_PYTHON3)
  add_test(NAME screens_content_agree
           COMMAND ${TAVROX_PYTHON3} ${CMAKE_SOURCE_DIR}/tools/build-screens --check)
  set_tests_properties(screens_content_agree PROPERTIES TIMEOUT 120 LABELS content)
endif()
