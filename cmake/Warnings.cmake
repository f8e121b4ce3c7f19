# ZT_WERROR makes the project's warnings errors. It is on for the project's
# own builds; when the first configuration is given compiler flags of its
# own (CFLAGS or CXXFLAGS in the environment, or CMAKE_C_FLAGS or
# CMAKE_CXX_FLAGS: a packager's build), it defaults to off, so flags the
# project does not choose cannot stop the build.
if(CMAKE_C_FLAGS OR CMAKE_CXX_FLAGS)
  set(zt_werror_default OFF)
else()
  set(zt_werror_default ON)
endif()
option(ZT_WERROR "Treat the project's warnings as errors" ${zt_werror_default})

# The project's C++ warning set (as errors when ZT_WERROR is on).
set(ZT_WARNING_OPTIONS
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wcast-align
  -Wunused -Woverloaded-virtual -Wnull-dereference -Wformat=2
  -Wimplicit-fallthrough)
if(ZT_WERROR)
  list(APPEND ZT_WARNING_OPTIONS -Werror)
endif()

# zt_warnings(target): the project's warning set on one C++ target.
function(zt_warnings target)
  target_compile_options(${target} PRIVATE ${ZT_WARNING_OPTIONS})
endfunction()
