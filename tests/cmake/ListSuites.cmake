# Run after a test program is linked: lists its tests and writes one ctest
# entry per suite (<program>:<Suite>), which runs the suite's tests in one
# process. The start-up of a window test process (a QApplication, fonts,
# skins) is then paid once per suite instead of once per test; GoogleTest's
# output still names every test that fails.
#
# cmake -D PROGRAM=<path> -D NAME=<program name> -D OUT=<file.cmake>
#       -D TIMEOUT=<s> [-D LABELS=<a;b>] -P ListSuites.cmake
cmake_minimum_required(VERSION 3.25)
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen "${PROGRAM}" --gtest_list_tests
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors
  RESULT_VARIABLE result
  TIMEOUT 300)
if(NOT result EQUAL 0)
  file(REMOVE "${OUT}")
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed (${result}):\n${errors}\n${listing}")
endif()

string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(script "")
set(suite "")
set(count 0)
set(listed 0)
set(entered 0)
# A first run has no times of its own yet: ctest starts the suites with the
# most tests first (threaded programs' count more, as they wait), so that
# a long suite does not start last and keep the run waiting alone.
macro(flush_suite)
  if(NOT suite STREQUAL "" AND count GREATER 0)
    set(cost ${count})
    if("threads" IN_LIST LABELS)
      math(EXPR cost "${count} * 4")
    endif()
    string(APPEND script
      "add_test([==[${NAME}:${suite}]==] [==[${PROGRAM}]==] [==[--gtest_filter=${suite}.*]==])\n"
      "set_tests_properties([==[${NAME}:${suite}]==] PROPERTIES TIMEOUT ${TIMEOUT}"
      " ENVIRONMENT QT_QPA_PLATFORM=offscreen COST ${cost}")
    if(LABELS)
      string(APPEND script " LABELS [==[${LABELS}]==]")
    endif()
    string(APPEND script ")\n")
    math(EXPR entered "${entered} + ${count}")
  endif()
endmacro()
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(next "${CMAKE_MATCH_1}")
    flush_suite()
    set(suite "${next}")
    set(count 0)
  elseif(line MATCHES "^  [^ ]")
    math(EXPR count "${count} + 1")
    math(EXPR listed "${listed} + 1")
  endif()
endforeach()
flush_suite()
# Every listed test is in a suite that ctest runs.
if(NOT entered EQUAL listed)
  file(REMOVE "${OUT}")
  message(FATAL_ERROR "${PROGRAM}: ${listed} tests listed, ${entered} entered into suites")
endif()
if(script STREQUAL "")
  set(script "add_test([==[${NAME}:NO_TESTS]==] [==[${PROGRAM}]==])\n")
endif()
file(WRITE "${OUT}.new" "${script}")
file(RENAME "${OUT}.new" "${OUT}")
