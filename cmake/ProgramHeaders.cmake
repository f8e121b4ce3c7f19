# The include root of the programs' own headers ("data/reminders.h",
# "ruler/state.h", "resources/resource_ids.h", ...): a folder in the build
# tree holding links to the program folders alone, target
# zt_program_headers. The top of the source tree is no include root, so
# "platform/..." and "tests/..." resolve nowhere from a program; the
# platform is reached through winapi_headers only.
set(ZT_PROGRAM_INCLUDE_DIR ${CMAKE_BINARY_DIR}/program_include)
file(MAKE_DIRECTORY ${ZT_PROGRAM_INCLUDE_DIR})
foreach(folder data ruler dialogs resources install accessories)
  if(IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${folder})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${ZT_PROGRAM_INCLUDE_DIR}/${folder} SYMBOLIC)
  endif()
endforeach()

add_library(zt_program_headers INTERFACE)
target_include_directories(zt_program_headers INTERFACE ${ZT_PROGRAM_INCLUDE_DIR})
target_link_libraries(zt_program_headers INTERFACE winapi_headers)
