include(${CMAKE_CURRENT_LIST_DIR}/FeatureGraph.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/PrecompiledHeaders.cmake)

# The layers and features are shared libraries by default: each of the two hundred and more test
# programs then links only its own objects and loads the product's code, instead of copying the
# whole tree (and its debug information) into every program. -DCORVANTA_SHARED_LIBS=OFF builds
# static libraries (one self-contained binary per program) for comparison or packaging.
option(CORVANTA_SHARED_LIBS "Build the layers and features as shared libraries" ON)
if(CORVANTA_SHARED_LIBS)
  set(CORVANTA_LIBRARY_TYPE SHARED)
else()
  set(CORVANTA_LIBRARY_TYPE STATIC)
endif()

# _corvanta_product_library(TARGET)
# What every library of the product's own code shares: the source folder on the include path and,
# when shared, a link that refuses undefined symbols (a layer that calls into one it does not
# link fails here, not when a program loads it), and its place in the installation.
function(_corvanta_product_library target)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  if(CORVANTA_SHARED_LIBS)
    # No <target>_EXPORTS macro: every symbol is visible anyway, and a macro that differs from
    # library to library would void the precompiled headers they share.
    set_target_properties(${target} PROPERTIES DEFINE_SYMBOL "")
    target_link_options(${target} PRIVATE LINKER:--no-undefined)
    # Installed, the libraries sit together in one folder and load each other from there.
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN")
    install(TARGETS ${target} LIBRARY DESTINATION ${CORVANTA_INSTALL_LIBDIR})
  endif()
endfunction()

# corvanta_add_layer(NAME DIR PCH CORE|WIDGETS [EXCLUDE subdir] LIBS...)
# One library per layer (shared unless CORVANTA_SHARED_LIBS is off); sources are every .cpp/.h under the layer's folder (but the
# EXCLUDEd subfolder, a layer of its own), so adding a file to a layer needs no edit here. PCH
# names the set of precompiled headers it uses (PrecompiledHeaders.cmake).
function(corvanta_add_layer name dir)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "EXCLUDE;PCH" "")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.h)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  foreach(subdir IN LISTS arg_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "/${dir}/${subdir}/")
  endforeach()
  add_library(${name} ${CORVANTA_LIBRARY_TYPE} ${sources})
  _corvanta_product_library(${name})
  target_link_libraries(${name} PUBLIC ${arg_UNPARSED_ARGUMENTS} PRIVATE corvanta_warnings)
  corvanta_use_precompiled_headers(${name} ${arg_PCH})
endfunction()

# corvanta_add_feature(NAME [USES feature...])
# Called from the feature's own folder (src/features/NAME/CMakeLists.txt): the library
# corvanta_feature_NAME of every .cpp/.h there, above the shell, linked with the features it lists
# and with no other. The feature may include only its own files and those of the features it
# lists (the test contract/feature_includes checks it); the lists must not form a cycle.
function(corvanta_add_feature name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "USES")
  corvanta_declare_feature(${name} USES ${arg_USES})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  set(target corvanta_feature_${name})
  add_library(${target} ${CORVANTA_LIBRARY_TYPE} ${sources})
  _corvanta_product_library(${target})
  list(TRANSFORM arg_USES PREPEND corvanta_feature_ OUTPUT_VARIABLE used)
  target_link_libraries(${target} PUBLIC corvanta_app ${used} PRIVATE corvanta_warnings)
  corvanta_use_precompiled_headers(${target} WIDGETS)
endfunction()

# QtTest's last line when no test function passed and some were skipped (initTestCase and
# cleanupTestCase count as passed; an initTestCase that skips leaves none): a run that prints it
# checked nothing, and CTest counts it as failed, not passed. What a test needs to run (a session
# bus, PostgreSQL, poppler's tools, ...) scripts/setup installs.
set(CORVANTA_ALL_SKIPPED "Totals: [0-2] passed, 0 failed, [1-9][0-9]* skipped")

# corvanta_add_tests(DIR [LOCALE] PCH set LIBS...)
# Every tests/DIR/tst_*.cpp becomes one QtTest executable and one CTest test named DIR/tst_x.
# LOCALE runs each of them a second time as locale/DIR/tst_x (label "locale"), under a decimal-comma
# locale and a zone far from UTC with daylight saving, so that no value read or written depends on
# the machine's locale or zone. Tests named in CORVANTA_RUN_ONCE_TESTS (a regular expression over
# the file's name: those that start the whole application, a second installation or a server for
# every check) run once. Tests named in CORVANTA_SESSION_BUS_TESTS run under
# CORVANTA_SESSION_BUS_COMMAND, on a session bus of their own. Those named in CORVANTA_DRIVEN_TESTS
# get no CTest entry of their own: a driver starts them. Those named in CORVANTA_PICTURE_TESTS save
# their pictures under the build's tests/pictures/. A run in which every test function skipped
# fails (CORVANTA_ALL_SKIPPED).
# Every program links corvanta_test_home (tests/TestHome.cpp): it runs in a home folder of its own,
# made before main() and removed at its end.
# Helpers shared by a folder's tests live in tests/DIR/support/; their .cpp files are compiled once,
# into the library corvanta_<DIR>_test_support that each test of the folder links (and that other
# folders' tests may link too). PCH names the set of precompiled headers (PrecompiledHeaders.cmake).
function(corvanta_add_tests dir)
  cmake_parse_arguments(PARSE_ARGV 1 arg "LOCALE" "PCH" "")
  set(pch ${arg_PCH})
  set(libs ${arg_UNPARSED_ARGUMENTS})
  set(support_dir ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/support)
  file(GLOB test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/tst_*.cpp)
  file(GLOB support_headers CONFIGURE_DEPENDS ${support_dir}/*.h)
  file(GLOB support_sources CONFIGURE_DEPENDS ${support_dir}/*.cpp)
  set(support_library "")
  if(support_sources)
    string(REPLACE "/" "_" support_library corvanta_${dir}_test_support)
    add_library(${support_library} STATIC ${support_sources} ${support_headers})
    target_include_directories(${support_library} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${support_dir})
    target_link_libraries(${support_library} PUBLIC ${libs} Qt6::Test PRIVATE corvanta_warnings)
    corvanta_use_precompiled_headers(${support_library} ${pch})
    set(support_headers "")
  endif()
  foreach(src IN LISTS test_sources)
    get_filename_component(base ${src} NAME_WE)
    set(target ${dir}_${base})
    string(REPLACE "/" "_" target ${target})
    add_executable(${target} ${src} ${support_headers})
    target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${support_dir})
    target_link_libraries(${target} PRIVATE ${support_library} ${libs} Qt6::Test corvanta_warnings corvanta_test_home)
    corvanta_use_precompiled_headers(${target} ${pch})
    # The test includes its own .moc, so AUTOMOC's collected file is empty: loading the
    # precompiled header into it would cost more than compiling it.
    set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp
      TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    # The programs named in CORVANTA_DRIVEN_TESTS are the phases of a run that a driver starts
    # (tests/e2e/): built here, run by the driver's own CTest entry.
    if(CORVANTA_DRIVEN_TESTS AND base MATCHES "${CORVANTA_DRIVEN_TESTS}")
      continue()
    endif()
    # The tests named in CORVANTA_SESSION_BUS_TESTS run on a session bus of their own
    # (tests/CMakeLists.txt), when one can be started.
    set(command ${target})
    if(CORVANTA_SESSION_BUS_COMMAND AND base MATCHES "${CORVANTA_SESSION_BUS_TESTS}")
      set(command ${CORVANTA_SESSION_BUS_COMMAND} $<TARGET_FILE:${target}>)
    endif()
    # The programs named in CORVANTA_PICTURE_TESTS draw screens for a person to look at: each run
    # draws them into a folder of its own under the build's pictures/.
    set(pictures "")
    set(locale_pictures "")
    if(CORVANTA_PICTURE_TESTS AND base MATCHES "${CORVANTA_PICTURE_TESTS}")
      set(pictures ";CORVANTA_PICTURES_DIR=${CMAKE_CURRENT_BINARY_DIR}/pictures/${dir}/${base}")
      set(locale_pictures ";CORVANTA_PICTURES_DIR=${CMAKE_CURRENT_BINARY_DIR}/pictures/locale/${dir}/${base}")
    endif()
    add_test(NAME ${dir}/${base} COMMAND ${command})
    set_tests_properties(${dir}/${base} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;TZ=UTC;CORVANTA_SOURCE_DIR=${PROJECT_SOURCE_DIR}${pictures}"
      FAIL_REGULAR_EXPRESSION "${CORVANTA_ALL_SKIPPED}" LABELS ${dir} TIMEOUT 300)
    if(arg_LOCALE AND NOT base MATCHES "${CORVANTA_RUN_ONCE_TESTS}")
      # The second run may run beside the first: like every test program, each makes a home of its
      # own (tests/TestHome.cpp), so the two never clear or lock each other's files.
      add_test(NAME locale/${dir}/${base} COMMAND ${command})
      set_tests_properties(locale/${dir}/${base} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=${CORVANTA_TEST_LOCALE};TZ=${CORVANTA_TEST_ZONE};CORVANTA_SOURCE_DIR=${PROJECT_SOURCE_DIR}${locale_pictures}"
        FAIL_REGULAR_EXPRESSION "${CORVANTA_ALL_SKIPPED}" LABELS locale TIMEOUT 300)
    endif()
  endforeach()
endfunction()
