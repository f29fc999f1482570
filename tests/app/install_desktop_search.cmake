# Installs the build into a folder of its own (DESTDIR) and checks that the desktop's shells find
# there what they need to search the application: GNOME Shell's search provider naming the
# installed desktop entry, KRunner's D-Bus runner, and the bus's activation file starting the
# installed executable for the search.
cmake_policy(VERSION 3.25)
file(REMOVE_RECURSE "${DESTDIR}")
set(ENV{DESTDIR} "${DESTDIR}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the installation failed:\n${errors}")
endif()
set(root "${DESTDIR}${PREFIX}")

function(expect_lines file)
  if(NOT EXISTS "${root}/${file}")
    message(FATAL_ERROR "not installed: ${file}")
  endif()
  file(STRINGS "${root}/${file}" lines)
  foreach(line IN LISTS ARGN)
    if(NOT line IN_LIST lines)
      message(FATAL_ERROR "${file} has no line \"${line}\"")
    endif()
  endforeach()
endfunction()

expect_lines(share/gnome-shell/search-providers/corvanta-search-provider.ini "[Shell Search Provider]"
  "DesktopId=corvanta.desktop" "BusName=app.corvanta.desktop.Search" "ObjectPath=/app/corvanta/desktop/Search"
  "Version=2")
expect_lines(share/applications/corvanta.desktop "[Desktop Entry]" "Icon=corvanta")
expect_lines(share/krunner/dbusplugins/corvanta.desktop "[Desktop Entry]" "X-Plasma-API=DBus"
  "X-Plasma-DBusRunner-Service=app.corvanta.desktop.Search" "X-Plasma-DBusRunner-Path=/app/corvanta/desktop/KRunner")
expect_lines(share/dbus-1/services/app.corvanta.desktop.Search.service "[D-BUS Service]"
  "Name=app.corvanta.desktop.Search" "Exec=${BINDIR}/corvanta --search-service")
if(NOT EXISTS "${DESTDIR}${BINDIR}/corvanta")
  message(FATAL_ERROR "the activation file starts ${BINDIR}/corvanta, which is not installed")
endif()
file(REMOVE_RECURSE "${DESTDIR}")
