# Starts the application on a data folder whose defaults store is not a database, and checks that
# it runs and quits cleanly, with the damaged file kept aside byte for byte and a fresh store made.
file(REMOVE_RECURSE "${DATA_DIR}")
file(MAKE_DIRECTORY "${DATA_DIR}")
set(garbage "this is no database, only bytes a failing disk left behind")
file(WRITE "${DATA_DIR}/defaults.sqlite" "${garbage}")
execute_process(COMMAND "${CORVANTA}" --quit-after 1500 --no-splash --data-dir "${DATA_DIR}"
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "corvanta exited with ${result}:\n${output}")
endif()
file(GLOB kept "${DATA_DIR}/defaults.sqlite.damaged-*")
list(LENGTH kept count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one kept copy of the damaged defaults, found: ${kept}\n${output}")
endif()
file(READ "${kept}" kept_bytes)
if(NOT kept_bytes STREQUAL garbage)
  message(FATAL_ERROR "the kept copy differs from the damaged file")
endif()
file(READ "${DATA_DIR}/defaults.sqlite" fresh LIMIT 15 HEX)
if(NOT fresh STREQUAL "53514c69746520666f726d61742033") # "SQLite format 3"
  message(FATAL_ERROR "no fresh defaults store was made")
endif()
