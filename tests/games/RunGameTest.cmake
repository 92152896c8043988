# One game test: builds PROJECT into WORK/game.exe, plays it with
#   velto-run --headless --fast --seed 1 --steps N game.exe
# in WORK and compares standard output with EXPECTED/expected.txt, the exit status with
# EXPECTED/status (0 when absent) and, when EXPECTED/stderr.txt exists, standard error with it.
# N is the number in EXPECTED/steps (100 when absent). EXPECTED is PROJECT unless given.
# EXPECTED/screenshots lists frames to save, one "STEP FILE" per line: each is saved with
# --screenshot STEP:WORK/FILE and compared with EXPECTED/FILE by COMPARE (a small tolerance).
# The game's registry lives in WORK/config (XDG_CONFIG_HOME), so no test reads or changes the
# user's own; EXPECTED/registry, when present, is the store the game starts with.
# EXPECTED/arguments, when present, holds more options for velto-run on one line.
# With WINDOWED set (to the path of xvfb-run), the game plays in a real window on a virtual X
# display instead of --headless; with CLOSE_AFTER also set, the runner is told to quit (as the
# desktop does when the session ends) once the game has written the file CLOSE_AFTER.
# With the environment variable VELTO_UPDATE_EXPECTED set, the saved frames replace the
# expected ones (look at them before keeping them).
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

set(shot_args "")
set(shot_files "")
if(EXISTS ${EXPECTED}/screenshots)
  file(STRINGS ${EXPECTED}/screenshots shot_lines)
  foreach(line ${shot_lines})
    if(line MATCHES "^([0-9]+)[ \t]+([^ \t]+)$")
      list(APPEND shot_args --screenshot "${CMAKE_MATCH_1}:${WORK}/${CMAKE_MATCH_2}")
      list(APPEND shot_files ${CMAKE_MATCH_2})
    elseif(NOT line STREQUAL "")
      message(FATAL_ERROR "screenshots: a line is \"STEP FILE\", not \"${line}\"")
    endif()
  endforeach()
endif()

file(MAKE_DIRECTORY ${WORK}/config/velto)
if(EXISTS ${EXPECTED}/registry)
  file(COPY_FILE ${EXPECTED}/registry ${WORK}/config/velto/registry)
endif()

set(extra_args "")
if(EXISTS ${EXPECTED}/arguments)
  file(STRINGS ${EXPECTED}/arguments extra_line LIMIT_COUNT 1)
  separate_arguments(extra_args UNIX_COMMAND "${extra_line}")
endif()

set(run_command ${RUN} --headless --fast --seed 1 --steps ${steps} ${extra_args} ${shot_args} ${WORK}/game.exe)
if(DEFINED WINDOWED)
  if(NOT WINDOWED)
    message("SKIPPED: xvfb-run is not installed")
    return()
  endif()
  list(REMOVE_ITEM run_command --headless)
  if(DEFINED CLOSE_AFTER)
    # The game runs at its own speed until it is closed.
    list(REMOVE_ITEM run_command --fast)
    # SIGTERM reaches the runner as the desktop's request to quit; the game has two minutes
    # to write the file.
    file(WRITE ${WORK}/close.sh [=[
"$@" &
pid=$!
n=0
while [ ! -e "$CLOSE_AFTER" ] && [ $n -lt 1200 ]; do sleep 0.1; n=$((n + 1)); done
kill -TERM $pid
wait $pid
]=])
    set(run_command env CLOSE_AFTER=${CLOSE_AFTER} sh ${WORK}/close.sh ${run_command})
  endif()
  # A fresh display for every run, with a screen deep enough for OpenGL through GLX. A test
  # machine may have no sound card: OpenAL's silent output stands in, so that no message box
  # about the missing device waits for a click.
  # The sanitizer build leaves out what system libraries leak on the X display.
  set(run_command env ALSOFT_DRIVERS=null LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/windowed/lsan.supp
    ${WINDOWED} -a -s "-screen 0 1024x768x24" ${run_command})
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env XDG_CONFIG_HOME=${WORK}/config ${run_command}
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
foreach(shot ${shot_files})
  if(NOT EXISTS ${WORK}/${shot})
    # The runner says so when it has no off-screen display to draw with.
    if(err MATCHES "velto-run: no screenshots: ([^\n]*)")
      message("SKIPPED: no off-screen OpenGL 3.3 display: ${CMAKE_MATCH_1}")
      return()
    endif()
    string(APPEND failures "${shot} was not saved\n")
  elseif(DEFINED ENV{VELTO_UPDATE_EXPECTED})
    file(COPY_FILE ${WORK}/${shot} ${EXPECTED}/${shot})
  else()
    execute_process(COMMAND ${COMPARE} ${WORK}/${shot} ${EXPECTED}/${shot}
      RESULT_VARIABLE same ERROR_VARIABLE differences)
    if(NOT same EQUAL 0)
      string(APPEND failures "${differences}")
    endif()
  endif()
endforeach()
if(NOT failures STREQUAL "")
  message(FATAL_ERROR "${failures}\n--- standard error:\n${err}")
endif()
