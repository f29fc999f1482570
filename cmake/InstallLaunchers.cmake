# Run by `cmake --install` (src/CMakeLists.txt): writes the files through which the desktop starts the
# application, the desktop entry and the session bus's activation file, with the full path of the
# binary in the prefix this installation goes to. That prefix is known only now: `--prefix` may name
# another than the one the build was configured with. DESTDIR (a package's staging folder) is left
# out of the path written, as the installed files will be found without it.
#
# corvanta_install_launchers(PACKAGING <packaging/> STAGING <build folder> BINDIR <dir> DATADIR <dir>)
# BINDIR and DATADIR as GNUInstallDirs gives them: relative to the prefix, or absolute.

# The binary as one word of a D-Bus activation line, which the bus splits as a shell would: quoted
# when it holds anything but plain path characters.
function(_corvanta_bus_exec_word path out)
  if(path MATCHES "^[A-Za-z0-9_/.,:@%+=-]+$")
    set(${out} "${path}" PARENT_SCOPE)
  else()
    string(REPLACE "'" "'\\''" quoted "${path}")
    set(${out} "'${quoted}'" PARENT_SCOPE)
  endif()
endfunction()

# The binary as the program of a desktop entry's Exec key: in double quotes when it holds a reserved
# character, with " ` $ \ escaped inside them; then a literal % doubled, and the key's value escaped
# as every string value is (\ as \\).
function(_corvanta_desktop_exec_word path out)
  set(word "${path}")
  if(NOT word MATCHES "^[A-Za-z0-9_/.,:@%+=-]+$")
    string(REPLACE "\\" "\\\\" word "${word}")
    string(REPLACE "\"" "\\\"" word "${word}")
    string(REPLACE "`" "\\`" word "${word}")
    string(REPLACE "$" "\\$" word "${word}")
    set(word "\"${word}\"")
  endif()
  string(REPLACE "%" "%%" word "${word}")
  string(REPLACE "\\" "\\\\" word "${word}")
  set(${out} "${word}" PARENT_SCOPE)
endfunction()

function(corvanta_install_launchers)
  cmake_parse_arguments(arg "" "PACKAGING;STAGING;BINDIR;DATADIR" "" ${ARGN})
  foreach(dir BINDIR DATADIR)
    if(IS_ABSOLUTE "${arg_${dir}}")
      set(${dir} "${arg_${dir}}")
    else()
      set(${dir} "${CMAKE_INSTALL_PREFIX}/${arg_${dir}}")
    endif()
  endforeach()
  set(binary "${BINDIR}/corvanta")
  # One staging folder per destination: installations of one build to two places may run at once.
  string(MD5 destination "$ENV{DESTDIR}${BINDIR}")
  set(staging "${arg_STAGING}/${destination}")

  _corvanta_desktop_exec_word("${binary}" EXEC)
  configure_file("${arg_PACKAGING}/corvanta.desktop.in" "${staging}/corvanta.desktop" @ONLY)
  file(INSTALL DESTINATION "${DATADIR}/applications" TYPE FILE FILES "${staging}/corvanta.desktop")

  _corvanta_bus_exec_word("${binary}" word)
  set(SEARCH_SERVICE_EXEC "${word} --search-service")
  configure_file("${arg_PACKAGING}/app.corvanta.desktop.Search.service.in"
    "${staging}/app.corvanta.desktop.Search.service" @ONLY)
  file(INSTALL DESTINATION "${DATADIR}/dbus-1/services" TYPE FILE
    FILES "${staging}/app.corvanta.desktop.Search.service")
endfunction()
