# cmake -DRUN=<arguments of a cmake run, separated by |> -DEXPECT=<text> -P ExpectRefusal.cmake
# Passes when that cmake run fails and its message contains EXPECT; fails when it succeeds or
# fails for another reason. The contract tests use it to show a check refusing a bad fixture.
cmake_minimum_required(VERSION 3.25)
string(REPLACE "|" ";" arguments "${RUN}")
execute_process(COMMAND ${CMAKE_COMMAND} ${arguments} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(REGEX REPLACE "[ \t\r\n]+" " " said "${out} ${err}")
if(result EQUAL 0)
  message(FATAL_ERROR "The check accepted the bad fixture:\n${out}${err}")
endif()
string(FIND "${said}" "${EXPECT}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "The check failed, but not with \"${EXPECT}\":\n${out}${err}")
endif()
message(STATUS "Refused as expected: ${EXPECT}")
