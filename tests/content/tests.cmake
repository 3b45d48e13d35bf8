# assets/ must be what tools/build-content makes from content/ (pictures and
# sounds), in the formats the game expects. Skipped when the content tools
# (rsvg-convert, sox, lame) are not installed.
find_program(TAVROX_PYTHON3 python3)
if(TAVROX_PYTHON3)
  add_test(NAME content_assets_agree
           COMMAND ${TAVROX_PYTHON3} ${CMAKE_CURRENT_LIST_DIR}/check_assets.py
                   --repo ${CMAKE_SOURCE_DIR} --work ${CMAKE_BINARY_DIR}/content-check)
  set_tests_properties(content_assets_agree PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 900
                       LABELS content)
endif()
