# Every folder under tests/<layer>/ with sources becomes one test program, linked
# against that layer (and what it sees) plus the shared support code in tests/support.
find_package(GTest REQUIRED)
include(GoogleTest)
# A real HTTP server on loopback for the remote configuration tests.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)

file(GLOB_RECURSE support_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/support/*.cpp)
add_library(coachway_test_support STATIC ${support_sources} ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
target_include_directories(coachway_test_support PUBLIC ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(coachway_test_support PUBLIC coachway_engine_core GTest::gmock GTest::gtest)
target_compile_definitions(coachway_test_support PUBLIC
  COACHWAY_BINARY="$<TARGET_FILE:coachway>"
  COACHWAY_TEST_TMP="${CMAKE_BINARY_DIR}/test-tmp")

file(GLOB_RECURSE test_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*.cpp)
list(FILTER test_sources EXCLUDE REGEX ".*/tests/support/.*")
set(test_dirs "")
foreach(src ${test_sources})
  get_filename_component(dir ${src} DIRECTORY)
  list(APPEND test_dirs ${dir})
endforeach()
list(REMOVE_DUPLICATES test_dirs)

foreach(dir ${test_dirs})
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/tests ${dir})
  string(REPLACE "/" "_" name "test_${rel}")
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  add_executable(${name} ${sources})
  # tests/engine/<module>/ links that engine module; tests/<layer>/ links that layer.
  string(REPLACE "/" ";" parts "${rel}")
  list(GET parts 0 layer)
  if(layer STREQUAL "engine")
    list(GET parts 1 module)
    set(under_test coachway_engine_${module})
  else()
    set(under_test coachway_${layer})
  endif()
  target_link_libraries(${name} PRIVATE ${under_test} coachway_test_support GTest::gmock_main)
  add_dependencies(${name} coachway)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "ALSOFT_DRIVERS=null;ASAN_OPTIONS=detect_leaks=1")
endforeach()

# The font tests make faces of their own from the UI font's bytes.
if(TARGET test_engine_ui)
  target_compile_definitions(test_engine_ui PRIVATE COACHWAY_FONT_PATH="${COACHWAY_FONT_PATH}")
endif()

foreach(name test_services_remoteconfig test_game_frontend test_app)
  if(TARGET ${name})
    target_link_libraries(${name} PRIVATE PkgConfig::HTTPLIB)
  endif()
endforeach()

# The store's file code once stopped an optimised sanitizer build on GCC's
# -Wmaybe-uninitialized; compile it that way, warnings as errors, as a test of its own.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_test(NAME PrefFileBuildsOptimisedWithSanitizers
    COMMAND ${CMAKE_CXX_COMPILER} -std=c++20 -O2 -g -DNDEBUG -fsanitize=address,undefined
      -Wall -Wextra -Wpedantic -Werror -I${COACHWAY_LAYER_ROOT}/engine
      -c ${CMAKE_SOURCE_DIR}/src/engine/prefs/PrefFile.cpp -o ${CMAKE_BINARY_DIR}/PrefFile-optimised-check.o)
endif()
