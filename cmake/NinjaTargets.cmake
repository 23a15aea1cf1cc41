# Helpers that give every target of ours the same standard, warnings and sanitizer flags.

set(NINJA_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual -Werror)
# g++ 12 reports -Wrestrict inside std::string's own code when optimising string
# concatenation (a known false positive of that release); it says nothing about ours.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND NINJA_WARNINGS -Wno-restrict)
endif()

# In a fuzz build every target of ours is instrumented for libFuzzer's coverage and watched
# by the address and undefined-behaviour sanitizers, so a fuzz target sees into the code it
# calls (fuzz/CMakeLists.txt links the fuzzer itself).
if(NINJA_BUILD_FUZZERS)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "NINJA_BUILD_FUZZERS needs clang (libFuzzer ships with it): use the fuzz preset "
                        "or -DCMAKE_CXX_COMPILER=clang++-14")
  endif()
  set(NINJA_FUZZ_SANITIZERS address,undefined)
  set(NINJA_FUZZ_COMPILE_FLAGS -fsanitize=fuzzer-no-link,${NINJA_FUZZ_SANITIZERS} -fno-sanitize-recover=undefined
                               -fno-omit-frame-pointer -g)
endif()

function(ninja_apply_flags target)
  target_compile_options(${target} PRIVATE ${NINJA_WARNINGS})
  target_compile_features(${target} PUBLIC cxx_std_20)
  if(NINJA_BUILD_FUZZERS)
    target_compile_options(${target} PRIVATE ${NINJA_FUZZ_COMPILE_FLAGS})
    target_link_options(${target} PUBLIC -fsanitize=${NINJA_FUZZ_SANITIZERS})
  endif()
  if(NINJA_SANITIZE)
    target_compile_options(${target} PUBLIC -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(${target} PUBLIC -fsanitize=address,undefined)
  endif()
endfunction()

# ninja_library(<name> DEPS <targets...>): one static library made of the .cpp files of the
# current folder; headers are included as "<folder path from the source root>/Header.h".
function(ninja_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  ninja_apply_flags(${name})
endfunction()

# ninja_test(<name> DEPS <targets...>): one GoogleTest executable made of the .cpp files of
# the current folder, registered with CTest.
function(ninja_test name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  ninja_apply_flags(${name})
  include(GoogleTest)
  # A test that hangs fails after 5 minutes instead of holding up the whole run.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                       PROPERTIES TIMEOUT 300 ENVIRONMENT "NINJA_DATA_DIR=${CMAKE_BINARY_DIR}/test-data/${name}")
endfunction()
