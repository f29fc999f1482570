# cmake -DFOLDER=<folder> -DRUN=<program and arguments, separated by |> -P RunInHome.cmake
# Runs the program with HOME and the XDG folders inside FOLDER, made fresh for the run and removed
# after it, so the application never touches the home of whoever runs the tests and no run finds
# what an earlier one left. "@FOLDER@" in an argument stands for FOLDER (a data folder inside it).
# Fails when the program does.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${FOLDER}")
set(home "${FOLDER}/home")
file(MAKE_DIRECTORY "${home}")
set(ENV{HOME} "${home}")
set(ENV{XDG_DATA_HOME} "${home}/.local/share")
set(ENV{XDG_STATE_HOME} "${home}/.local/state")
set(ENV{XDG_CONFIG_HOME} "${home}/.config")
set(ENV{XDG_CACHE_HOME} "${home}/.cache")
string(REPLACE "@FOLDER@" "${FOLDER}" command "${RUN}")
string(REPLACE "|" ";" command "${command}")
execute_process(COMMAND ${command} RESULT_VARIABLE result)
file(REMOVE_RECURSE "${FOLDER}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${command} ended with ${result}")
endif()
