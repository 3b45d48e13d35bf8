# The whole way through the game from outside: the binary replays a timeline
# of touches (the autopilot drives the race) and the trace must pass the
# logo, landing, ride, terrain, how-to and race screens and return to the
# terrain choice.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_FOUND AND TARGET tavrox)
  add_test(NAME journey_logo_to_race_and_back
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/check-journey.py
                   $<TARGET_FILE:tavrox> ${CMAKE_CURRENT_LIST_DIR}/journey.input
           WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  set_tests_properties(journey_logo_to_race_and_back PROPERTIES TIMEOUT 300)
endif()

# The same way without a touch: keyboard alone, then gamepad alone (buy a
# ride, switch the music off, race, pause and leave, decline quitting).
if(Python3_FOUND AND TARGET tavrox)
  foreach(device keyboard gamepad)
    add_test(NAME journey_menus_by_${device}
             COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/check-menu-journey.py
                     $<TARGET_FILE:tavrox> ${CMAKE_CURRENT_LIST_DIR}/${device}.input
             WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
    set_tests_properties(journey_menus_by_${device} PROPERTIES TIMEOUT 300)
  endforeach()
endif()
