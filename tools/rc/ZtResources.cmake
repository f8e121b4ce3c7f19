# zt_add_resources(<target> <script.rc> [INCLUDE_DIRS dir...] [ARTWORK file...])
#   Compiles the resource script at build time with zt_rc and links the
#   result into <target> (section zt_rsrc), together with the run-time
#   lookup zt_rsrc. Files the script names (#include, BITMAP, ICON, ...) are
#   found beside the script, then along INCLUDE_DIRS (relative to the
#   calling folder), then in the generated art directory
#   ${CMAKE_BINARY_DIR}/art, then the product's version header
#   (zt_version.h in ${CMAKE_BINARY_DIR}/version), then platform/include. ARTWORK names the
#   generated pictures the script includes (zt_add_artwork); they are made
#   before the script is compiled. Changes to any file the script reads
#   rebuild it. The script and its artwork are recorded on <target>, for
#   zt_add_resources_of.
function(zt_add_resources target script)
  cmake_parse_arguments(PARSE_ARGV 2 ARG "" "" "INCLUDE_DIRS;ARTWORK")
  get_filename_component(script_path "${script}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  get_filename_component(stem "${script_path}" NAME_WE)
  set(out_dir "${CMAKE_CURRENT_BINARY_DIR}/zt_rsrc_${target}")
  set(res "${out_dir}/${stem}.res")
  set(embed "${out_dir}/${stem}_${target}_rsrc.cpp")
  set(depfile "${out_dir}/${stem}.d")

  set(include_args)
  set(include_dirs)
  foreach(dir IN LISTS ARG_INCLUDE_DIRS)
    get_filename_component(abs_dir "${dir}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    list(APPEND include_args -I "${abs_dir}")
    list(APPEND include_dirs "${abs_dir}")
  endforeach()
  list(APPEND include_args -I "${CMAKE_BINARY_DIR}/art" -I "${CMAKE_BINARY_DIR}/version" -I "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../../platform/include")

  zt_add_artwork(${target} ${ARG_ARTWORK})
  set_target_properties(${target} PROPERTIES
    ZT_RESOURCE_SCRIPT "${script_path}"
    ZT_RESOURCE_INCLUDE_DIRS "${include_dirs}"
    ZT_ARTWORK "${ARG_ARTWORK}")

  file(MAKE_DIRECTORY "${out_dir}")
  add_custom_command(
    OUTPUT "${res}" "${embed}"
    COMMAND zt_rc ${include_args} -o "${res}" --embed "${embed}" --depfile "${depfile}" "${script_path}"
    DEPENDS zt_rc "${script_path}"
    DEPFILE "${depfile}"
    COMMENT "Compiling resources ${stem}.rc for ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE "${embed}")
  target_link_libraries(${target} PRIVATE zt_rsrc)
endfunction()

# zt_add_resources_of(<target> <program>)
#   Links into <target> the resources of <program>, compiled from the same
#   script with the same artwork (for tests and benchmarks of a program).
function(zt_add_resources_of target program)
  get_target_property(script ${program} ZT_RESOURCE_SCRIPT)
  if(NOT script)
    message(FATAL_ERROR "${program} has no resources of its own (zt_add_resources).")
  endif()
  get_target_property(include_dirs ${program} ZT_RESOURCE_INCLUDE_DIRS)
  get_target_property(artwork ${program} ZT_ARTWORK)
  zt_add_resources(${target} "${script}" INCLUDE_DIRS ${include_dirs} ARTWORK ${artwork})
endfunction()

# zt_add_checksum(<target>)
#   After every link of <target>, moves its debug information into
#   <file>.debug beside it (the program file keeps a debug link to it, so a
#   debugger still finds it), then stores a CRC-32 of the stripped program
#   file in the checksum slot inside it, which VerifyModuleChecksum()
#   checks at run time: the check reads only what the program needs, and the
#   stamped file is the one that is shipped. Links the slot in even when
#   nothing calls the check.
function(zt_add_checksum target)
  target_link_libraries(${target} PRIVATE zt_rsrc)
  target_link_options(${target} PRIVATE "LINKER:--undefined=zt_checksum_slot")
  add_dependencies(${target} zt_checksum)
  set_target_properties(${target} PROPERTIES ZT_CHECKSUM ON)
  set(file "$<TARGET_FILE:${target}>")
  set(split)
  if(CMAKE_OBJCOPY)
    set(split
      COMMAND "${CMAKE_OBJCOPY}" --only-keep-debug "${file}" "${file}.debug"
      COMMAND "${CMAKE_OBJCOPY}" --strip-debug "--add-gnu-debuglink=${file}.debug" "${file}")
  endif()
  add_custom_command(TARGET ${target} POST_BUILD
    ${split}
    COMMAND zt_checksum "${file}"
    COMMENT "Separating the debug information of ${target} and stamping its checksum"
    VERBATIM)
endfunction()
