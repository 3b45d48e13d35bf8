# assets/templates/dialogs must be what tools/build-dialogs makes from
# content/dialogs (regenerated into a scratch folder and compared byte for byte).
find_program(TAVROX_PYTHON3 python3)
if(TAVROX_PYTHON3)
  add_test(NAME dialogs_content_agree
           COMMAND ${TAVROX_PYTHON3} ${CMAKE_SOURCE_DIR}/tools/build-dialogs --check)
  set_tests_properties(dialogs_content_agree PROPERTIES TIMEOUT 120 LABELS content)
endif()
