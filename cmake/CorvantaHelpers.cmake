# corvanta_add_layer(NAME DIR LIBS...)
# One static library per layer; sources are every .cpp/.h under the layer's folder, so adding a
# file to a layer needs no edit here.
function(corvanta_add_layer name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.h)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARGN} PRIVATE corvanta_warnings)
endfunction()

# corvanta_add_tests(DIR LIBS...)
# Every tests/DIR/tst_*.cpp becomes one QtTest executable and one CTest test named DIR/tst_x.
# Helpers shared by a folder's tests live in tests/DIR/support/ and are linked into each.
function(corvanta_add_tests dir)
  file(GLOB test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/tst_*.cpp)
  file(GLOB support_sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/support/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/support/*.h)
  foreach(src IN LISTS test_sources)
    get_filename_component(base ${src} NAME_WE)
    set(target ${dir}_${base})
    string(REPLACE "/" "_" target ${target})
    add_executable(${target} ${src} ${support_sources})
    target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/support)
    target_link_libraries(${target} PRIVATE ${ARGN} Qt6::Test corvanta_warnings)
    add_test(NAME ${dir}/${base} COMMAND ${target})
    set_tests_properties(${dir}/${base} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;TZ=UTC;CORVANTA_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
      LABELS ${dir} TIMEOUT 300)
  endforeach()
endfunction()
