# Sanitizer builds: AddressSanitizer (leak detection on) and UndefinedBehaviorSanitizer on every target;
# undefined behaviour ends the program instead of printing and going on. scripts/sanitize builds and runs
# the whole suite this way (build-asan); CI's sanitizer stage only the core library and the tests that
# link nothing else (build-asan-core: the custom target core_tests, ctest -L core).
#
# The tests run with the options below (also when ctest is started by hand). Every report, also one from
# a helper process a test starts, is written to <build>/sanitizer-reports/, which the scripts check.
# Leaks inside third-party libraries are listed in cmake/lsan_suppressions.txt; our own code never is.
option(QUENBY_SANITIZE "Build with -fsanitize=address,undefined" OFF)
if(QUENBY_SANITIZE)
  set(QUENBY_SANITIZE_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_compile_options(${QUENBY_SANITIZE_FLAGS})
  add_link_options(${QUENBY_SANITIZE_FLAGS})
  set(QUENBY_SANITIZER_REPORTS ${CMAKE_BINARY_DIR}/sanitizer-reports)
  set(QUENBY_SANITIZE_TEST_ENVIRONMENT
    "ASAN_OPTIONS=detect_leaks=1:log_path=${QUENBY_SANITIZER_REPORTS}/asan"
    "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:log_path=${QUENBY_SANITIZER_REPORTS}/ubsan"
    "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/cmake/lsan_suppressions.txt:print_suppressions=0")
endif()
