# ZT_FUZZ builds the fuzz targets of tests/fuzz: libFuzzer with clang, under
# AddressSanitizer and UndefinedBehaviorSanitizer. Everything in the tree
# is compiled with the fuzzer's coverage instrumentation, so the targets
# see their way into the libraries they call. Include it before
# Sanitizers.cmake and Linking.cmake: it turns ZT_SANITIZE on.
option(ZT_FUZZ "Build the fuzz targets (needs clang and its libFuzzer runtime)" OFF)
if(ZT_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "ZT_FUZZ needs clang: configure with CC=clang CXX=clang++.")
  endif()
  set(ZT_SANITIZE ON)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# zt_fuzz_target(name source... [LIBRARIES lib...]): one libFuzzer program.
function(zt_fuzz_target name)
  cmake_parse_arguments(ARG "" "" "LIBRARIES" ${ARGN})
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} zt_platform_internal)
  zt_warnings(${name})
endfunction()
