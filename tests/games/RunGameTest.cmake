# One game test: builds PROJECT into WORK/game.exe, plays it with
#   velto-run --headless --fast --seed 1 --steps N game.exe
# in WORK and compares standard output with EXPECTED/expected.txt, the exit status with
# EXPECTED/status (0 when absent) and, when EXPECTED/stderr.txt exists, standard error with it.
# N is the number in EXPECTED/steps (100 when absent). EXPECTED is PROJECT unless given.
if(NOT DEFINED EXPECTED)
  set(EXPECTED ${PROJECT})
endif()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

execute_process(COMMAND ${PACK} ${PROJECT} -o ${WORK}/game.exe
  RESULT_VARIABLE packed ERROR_VARIABLE pack_errors)
if(NOT packed EQUAL 0)
  message(FATAL_ERROR "velto-pack failed (${packed}):\n${pack_errors}")
endif()

set(steps 100)
if(EXISTS ${EXPECTED}/steps)
  file(STRINGS ${EXPECTED}/steps steps LIMIT_COUNT 1)
endif()
set(status 0)
if(EXISTS ${EXPECTED}/status)
  file(STRINGS ${EXPECTED}/status status LIMIT_COUNT 1)
endif()

execute_process(COMMAND ${RUN} --headless --fast --seed 1 --steps ${steps} ${WORK}/game.exe
  WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err
  TIMEOUT 240)
file(WRITE ${WORK}/stdout.txt "${out}")
file(WRITE ${WORK}/stderr.txt "${err}")

set(failures "")
file(READ ${EXPECTED}/expected.txt expected)
if(NOT out STREQUAL expected)
  string(APPEND failures "standard output differs from expected.txt\n--- printed:\n${out}--- expected:\n${expected}")
endif()
if(NOT result STREQUAL status)
  string(APPEND failures "exit status ${result}, expected ${status}\n")
endif()
if(EXISTS ${EXPECTED}/stderr.txt)
  file(READ ${EXPECTED}/stderr.txt expected_err)
  if(NOT err STREQUAL expected_err)
    string(APPEND failures "standard error differs from stderr.txt\n--- printed:\n${err}--- expected:\n${expected_err}")
  endif()
endif()
if(NOT failures STREQUAL "")
  message(FATAL_ERROR "${failures}\n--- standard error:\n${err}")
endif()
