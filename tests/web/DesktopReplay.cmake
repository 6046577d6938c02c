# The browser test's touches, replayed headless by the desktop game at the page's screen: they must
# still win level 1 with a caught pass, or the browser test would fail on the next change of the run.
#   cmake -DVANTORO=<game> -DTOUCHES=<touches.json> -DWORK=<folder> -P tests/web/DesktopReplay.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
# The page runs at 390 x 844 points, 3 pixels each, with --seed 1 and a fixed 1/60 s step.
execute_process(COMMAND ${VANTORO} --headless --seed 1 --screen 1170x2532 --frames 900 --data-dir ${WORK}/data
                        --input ${TOUCHES} --trace ${WORK}/trace.jsonl
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the game exited with ${result}")
endif()
file(STRINGS ${WORK}/trace.jsonl lost REGEX "Game State::Lose")
if(lost)
  list(GET lost 0 first)
  message(FATAL_ERROR "the touches lose level 1: ${first}")
endif()
file(STRINGS ${WORK}/trace.jsonl passed REGEX "\"type\":\"ball\",\"owner\":\"Footballer 2\"")
if(NOT passed)
  message(FATAL_ERROR "the touches never pass to the team-mate")
endif()
file(STRINGS ${WORK}/trace.jsonl won REGEX "\"type\":\"league\",\"event\":\"won\".*\"next\":2")
if(NOT won)
  message(FATAL_ERROR "the touches do not win level 1")
endif()
message(STATUS "level 1 won: ${won}")
