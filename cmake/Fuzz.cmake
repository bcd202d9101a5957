# The libFuzzer program over the readers of outside text (tests/fuzz/FuzzTargets.cpp); the whole
# build is instrumented (see REEFSHOT_FUZZ in the top file). ./run fuzz drives it.
add_library(fuzz_targets STATIC ${CMAKE_SOURCE_DIR}/tests/fuzz/FuzzTargets.cpp)
target_include_directories(fuzz_targets PUBLIC ${CMAKE_SOURCE_DIR}/tests/fuzz ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(fuzz_targets PUBLIC game)
add_executable(reefshot_fuzz ${CMAKE_SOURCE_DIR}/tools/fuzz/FuzzMain.cpp)
target_link_libraries(reefshot_fuzz PRIVATE fuzz_targets)
target_link_options(reefshot_fuzz PRIVATE -fsanitize=fuzzer)
