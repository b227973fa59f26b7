# The project's target helpers: korva_warnings (warnings are errors),
# korva_layer (a layer's static library), korva_test (a GoogleTest program
# under CTest) and korva_bench (a Google Benchmark program).

# Warnings are errors for our own code; apply with korva_warnings(target).
function(korva_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror
    -Wno-error=deprecated-declarations)
  # GCC 12 reports -Wrestrict on std::string's operator+ with a temporary at
  # -O2/-O3 (GCC bug 105329, a false positive inside libstdc++). Keep it a
  # warning so optimised builds still pass.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-error=restrict)
  endif()
endfunction()

# Adds a static library for one layer and registers it with korva_core.
# Usage: korva_layer(NAME korva_oracle SOURCES a.cpp b.cpp LIBS Qt6::Core)
function(korva_layer)
  cmake_parse_arguments(L "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_library(${L_NAME} STATIC ${L_SOURCES})
  target_include_directories(${L_NAME} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${L_NAME} PUBLIC ${L_LIBS})
  korva_warnings(${L_NAME})
  target_link_libraries(korva_core INTERFACE ${L_NAME})
endfunction()

# Adds a GoogleTest executable registered with CTest; tests run offscreen.
# A parameterised test's CTest name is its GoogleTest name (every suite
# names its rows), never the printed parameter value.
# Usage: korva_test(NAME oracle_tests [RUN_SERIAL] SOURCES t.cpp LIBS korva_oracle)
# RUN_SERIAL: its tests run with no other test beside them.
function(korva_test)
  cmake_parse_arguments(T "RUN_SERIAL" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${T_NAME} PRIVATE KORVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    KORVA_BINARY_DIR="${PROJECT_BINARY_DIR}")
  korva_warnings(${T_NAME})
  include(GoogleTest)
  set(serial FALSE)
  if(T_RUN_SERIAL)
    set(serial TRUE)
  endif()
  # Each property value must be a single list element: gtest_discover_tests
  # flattens PROPERTIES into name/value pairs, so a value holding ';' (two
  # ENVIRONMENT entries) shifts every later pair and silently drops them.
  # Hence the locale goes through ENVIRONMENT_MODIFICATION, one entry each.
  gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 120 NO_PRETTY_VALUES
    PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen
               ENVIRONMENT_MODIFICATION LC_ALL=set:C.UTF-8
               RUN_SERIAL ${serial})
endfunction()

# Adds a Google Benchmark program, linked with benchmark::benchmark and the
# given libraries (benchmark::benchmark_main or a main of bench/support/ for
# its main). KORVA_SOURCE_DIR names the source tree.
# Usage: korva_bench(NAME data_query_bench SOURCES q.cpp LIBS korva_data)
function(korva_bench)
  cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${B_NAME} ${B_SOURCES})
  target_link_libraries(${B_NAME} PRIVATE ${B_LIBS} benchmark::benchmark)
  target_compile_definitions(${B_NAME} PRIVATE KORVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  korva_warnings(${B_NAME})
endfunction()
