# Every dependency comes from a Debian package (see scripts/install-deps.sh).
find_package(Threads REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED CONFIG)
if(NINJA_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(NINJA_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
