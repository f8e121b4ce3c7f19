# How the project's executables are linked, for a small resident footprint:
# every object is compiled with one section per function and per datum, so
# the linker drops what nothing calls; the C++ runtime is linked in
# statically, so a program maps only the part of it that it uses instead of
# the whole shared library with its relocations; a shared library that no
# object needs is not recorded as a dependency; and the relative
# relocations of the position-independent programs are packed (DT_RELR,
# read by glibc 2.36 and later), some 50 kB fewer pages at every start.
add_compile_options(-ffunction-sections -fdata-sections)

set(ZT_LEAN_LINK_OPTIONS -Wl,--gc-sections -Wl,--as-needed -Wl,-z,pack-relative-relocs)
if(NOT ZT_SANITIZE)
  # The sanitizers' runtime intercepts the shared C++ runtime's calls
  # (exceptions among them); it keeps the shared one.
  list(APPEND ZT_LEAN_LINK_OPTIONS -static-libstdc++ -static-libgcc)
endif()

# zt_lean_link(target): the options above on one executable.
function(zt_lean_link target)
  target_link_options(${target} PRIVATE ${ZT_LEAN_LINK_OPTIONS})
endfunction()

# zt_lean_link_tree(dir): zt_lean_link on every executable defined in dir
# and the folders below it, except the benchmarks and measuring tools under
# bench/: Google Benchmark is a shared library on the shared C++ runtime (a
# second, static copy of the runtime beside it would not be safe), and the
# bare reference programs there stay as they are measured.
function(zt_lean_link_tree dir)
  if(dir MATCHES "^${PROJECT_SOURCE_DIR}/bench(/|$)")
    return()
  endif()
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      zt_lean_link(${target})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    zt_lean_link_tree(${subdir})
  endforeach()
endfunction()
