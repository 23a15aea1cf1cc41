# Every dependency comes from a Debian package (see scripts/install-deps.sh).
find_package(Threads REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED CONFIG)
# The backend compares display names by their confusable skeleton (libicu-dev).
find_package(ICU REQUIRED COMPONENTS uc i18n)
if(NINJA_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(NINJA_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
