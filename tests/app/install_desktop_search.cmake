# cmake -DBUILD=<build> -DFOLDER=<scratch> -DSOURCE=<source> -DBINDIR=<bin> -DDATADIR=<share>
#       -DSEARCH_TEST=<tst_desktop_search_activation> -DDBUS_RUN_SESSION=<dbus-run-session> -P install_desktop_search.cmake
# Installs the build as a user would, `cmake --install BUILD --prefix P`, into a prefix the build was
# not configured with (with a space in its path), and starts what the installation holds from there:
# the application and corvanta-cloud load their libraries from the prefix alone; the desktop finds
# the application's entry and the shells' search files, every desktop entry passes
# desktop-file-validate, and the session bus starts the installed binary for a search, which
# answers it. A second installation into a package's staging folder (DESTDIR) names the binary by
# the packaged prefix, without the staging folder.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${FOLDER}")
set(prefix "${FOLDER}/installed copy")
set(home "${FOLDER}/home")
file(MAKE_DIRECTORY "${home}")
# Nothing of the build or of the caller's home may help the installed copy along.
unset(ENV{LD_LIBRARY_PATH})
unset(ENV{DESTDIR})
set(ENV{HOME} "${home}")
foreach(xdg DATA:.local/share STATE:.local/state CONFIG:.config CACHE:.cache)
  string(REPLACE ":" ";" xdg "${xdg}")
  list(GET xdg 0 kind)
  list(GET xdg 1 dir)
  set(ENV{XDG_${kind}_HOME} "${home}/${dir}")
endforeach()

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${what}: `${ARGN}` ended with ${result}:\n${output}${errors}")
  endif()
  set(output "${output}${errors}" PARENT_SCOPE)
endfunction()

function(expect_lines root file)
  if(NOT EXISTS "${root}/${file}")
    message(FATAL_ERROR "not installed: ${file}")
  endif()
  file(STRINGS "${root}/${file}" lines)
  foreach(line IN LISTS ARGN)
    if(NOT line IN_LIST lines)
      string(REPLACE ";" "\n" lines "${lines}")
      message(FATAL_ERROR "${root}/${file} has no line\n  ${line}\nbut:\n${lines}")
    endif()
  endforeach()
endfunction()

run("the installation" "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${prefix}")
set(binary "${prefix}/${BINDIR}/corvanta")
set(cloud "${prefix}/${BINDIR}/corvanta-cloud")
foreach(program IN ITEMS "${binary}" "${cloud}")
  if(NOT EXISTS "${program}")
    message(FATAL_ERROR "not installed: ${program}")
  endif()
endforeach()

# The files the desktop reads. A path with a space is quoted as each format wants it.
expect_lines("${prefix}" ${DATADIR}/applications/corvanta.desktop "[Desktop Entry]" "Icon=corvanta"
  "Exec=\"${binary}\" %u")
expect_lines("${prefix}" ${DATADIR}/dbus-1/services/app.corvanta.desktop.Search.service "[D-BUS Service]"
  "Name=app.corvanta.desktop.Search" "Exec='${binary}' --search-service")
expect_lines("${prefix}" ${DATADIR}/gnome-shell/search-providers/corvanta-search-provider.ini
  "[Shell Search Provider]" "DesktopId=corvanta.desktop" "BusName=app.corvanta.desktop.Search"
  "ObjectPath=/app/corvanta/desktop/Search" "Version=2")
expect_lines("${prefix}" ${DATADIR}/krunner/dbusplugins/corvanta.desktop "[Desktop Entry]" "X-Plasma-API=DBus"
  "X-Plasma-DBusRunner-Service=app.corvanta.desktop.Search" "X-Plasma-DBusRunner-Path=/app/corvanta/desktop/KRunner")
expect_lines("${prefix}" ${DATADIR}/icons/hicolor/scalable/apps/corvanta.svg)
find_program(validate desktop-file-validate)
if(NOT validate)
  message(FATAL_ERROR "desktop-file-validate is not installed (scripts/setup installs desktop-file-utils)")
endif()
file(GLOB_RECURSE entries "${prefix}/*.desktop")
list(LENGTH entries count)
if(count LESS 2)
  message(FATAL_ERROR "expected the application's and KRunner's desktop entries, found: ${entries}")
endif()
foreach(entry IN LISTS entries)
  run("desktop-file-validate" "${validate}" "${entry}")
  if(NOT output STREQUAL "")
    message(FATAL_ERROR "desktop-file-validate ${entry}:\n${output}")
  endif()
endforeach()

# Every library of the product the programs load comes from the prefix.
foreach(program IN ITEMS "${binary}" "${cloud}")
  run("ldd" ldd "${program}")
  string(REPLACE "\n" ";" loaded "${output}")
  foreach(line IN LISTS loaded)
    if(line MATCHES "not found")
      message(FATAL_ERROR "${program} cannot load a library:\n${output}")
    endif()
    if(line MATCHES "libcorvanta[^ ]* => (.*) \\(0x")
      string(FIND "${CMAKE_MATCH_1}" "${prefix}/" at)
      if(NOT at EQUAL 0)
        message(FATAL_ERROR "${program} loads a library from outside the installation:\n${line}")
      endif()
    endif()
  endforeach()
endforeach()

# The installed programs start from there: the help, where no display can be opened, and a first
# user added to a new server data folder.
unset(ENV{DISPLAY})
unset(ENV{WAYLAND_DISPLAY})
set(platform "$ENV{QT_QPA_PLATFORM}")
unset(ENV{QT_QPA_PLATFORM})
run("corvanta --help" "${binary}" --help)
if(NOT output MATCHES "--data-dir <dir>")
  message(FATAL_ERROR "the installed corvanta --help printed no \"--data-dir <dir>\":\n${output}")
endif()
run("corvanta --version" "${binary}" --version)
if(NOT output MATCHES "^Corvanta [0-9]+\\.[0-9]+")
  message(FATAL_ERROR "the installed corvanta --version printed:\n${output}")
endif()
# The search service the bus starts below has no display here: a desktop's bus would give it one.
set(ENV{QT_QPA_PLATFORM} "${platform}")
run("corvanta-cloud --help" "${cloud}" --help)
execute_process(COMMAND "${cloud}" --data "${FOLDER}/cloud" --add-user captain@corvanta.local
  INPUT_FILE /dev/null RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0 OR NOT EXISTS "${FOLDER}/cloud/password-captain@corvanta.local.txt")
  message(FATAL_ERROR "the installed corvanta-cloud added no user (${result}):\n${output}")
endif()

# A search on a private session bus whose one service folder is the installation's: the bus starts
# the installed binary by its activation file, and it answers.
if(NOT DBUS_RUN_SESSION)
  message(FATAL_ERROR "dbus-run-session is not installed (scripts/setup installs dbus-daemon)")
endif()
set(session_bus_dir "${prefix}/${DATADIR}/dbus-1")
configure_file("${SOURCE}/tests/session-bus.conf.in" "${FOLDER}/session.conf" @ONLY)
set(ENV{CORVANTA_EXPECTED_SEARCH_BINARY} "${binary}")
run("a search started on the bus" "${DBUS_RUN_SESSION}" "--config-file=${FOLDER}/session.conf" -- "${SEARCH_TEST}")
unset(ENV{CORVANTA_EXPECTED_SEARCH_BINARY})
if(NOT output MATCHES "Totals: [0-9]+ passed, 0 failed, 0 skipped")
  message(FATAL_ERROR "the search on the installation's bus did not run:\n${output}")
endif()

# A package's staging: the files name the packaged prefix, never the staging folder.
set(ENV{DESTDIR} "${FOLDER}/staging")
run("the staged installation" "${CMAKE_COMMAND}" --install "${BUILD}" --prefix /opt/corvanta)
unset(ENV{DESTDIR})
expect_lines("${FOLDER}/staging/opt/corvanta" ${DATADIR}/applications/corvanta.desktop
  "Exec=/opt/corvanta/${BINDIR}/corvanta %u")
expect_lines("${FOLDER}/staging/opt/corvanta" ${DATADIR}/dbus-1/services/app.corvanta.desktop.Search.service
  "Exec=/opt/corvanta/${BINDIR}/corvanta --search-service")
if(NOT EXISTS "${FOLDER}/staging/opt/corvanta/${BINDIR}/corvanta")
  message(FATAL_ERROR "the staged installation holds no ${BINDIR}/corvanta")
endif()
file(REMOVE_RECURSE "${FOLDER}")
