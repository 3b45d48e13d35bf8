# The bicycle's scene file in assets/templates/bikes must be what
# content/riders/build_bicycle_scene.py makes (compared byte for byte).
find_program(TAVROX_PYTHON3 python3)
if(TAVROX_PYTHON3)
  add_test(NAME bicycle_scene_agrees
           COMMAND ${TAVROX_PYTHON3} ${CMAKE_SOURCE_DIR}/content/riders/build_bicycle_scene.py --check)
  set_tests_properties(bicycle_scene_agrees PROPERTIES TIMEOUT 120 LABELS content)
endif()
