# r206_add_test(<name> SOURCES <files...> LIBS <targets...>)
# One QtTest executable per topic, run offscreen by CTest.
function(r206_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  # Every test links Widgets, so all share the flags of the one precompiled header they reuse.
  target_link_libraries(${name} PRIVATE Qt6::Test Qt6::Widgets ${T_LIBS})
  # The tests' own code needs no optimisation; compiling it without saves a third of their build.
  target_compile_options(${name} PRIVATE -O0 -Winvalid-pch)
  # One source each: a unity batch would gain nothing, and would make the compiler read a test's
  # own anonymous types as a header's (-Wsubobject-linkage).
  set_target_properties(${name} PROPERTIES UNITY_BUILD OFF)
  if(R206_TEST_PCH)
    target_precompile_headers(${name} REUSE_FROM r206_test_pch)
  endif()
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=1:abort_on_error=1;UBSAN_OPTIONS=print_stacktrace=1;R206_SETTINGS=${CMAKE_BINARY_DIR}/test-settings.ini"
    TIMEOUT 300)
endfunction()

# Adds every child folder that has a CMakeLists.txt, except those named (relative to the project's
# root) in R206_SKIP_DIRS.
function(r206_add_child_dirs)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${child})
    if(rel IN_LIST R206_SKIP_DIRS)
      continue()
    endif()
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
