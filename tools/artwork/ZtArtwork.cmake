# zt_add_artwork(<target> FILE...)
#   Builds the named pictures (RoundButtons.bmp, CLOCK.ico, ...) from their
#   text pictures resources/art/<name>.txt into ${CMAKE_BINARY_DIR}/art with
#   zt_artgen, before <target> is built. Each file is made by one target,
#   zt_art_<name>, whichever folder asks for it first.
function(zt_add_artwork target)
  foreach(file IN LISTS ARGN)
    get_filename_component(name "${file}" NAME_WE)
    set(source "${PROJECT_SOURCE_DIR}/resources/art/${name}.txt")
    if(NOT EXISTS "${source}")
      message(FATAL_ERROR "Artwork ${file} for ${target}: no text picture ${name}.txt "
                          "in resources/art.")
    endif()
    if(NOT TARGET zt_art_${name})
      set(output "${CMAKE_BINARY_DIR}/art/${file}")
      add_custom_command(
        OUTPUT "${output}"
        COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/art"
        COMMAND zt_artgen "${source}" "${output}"
        DEPENDS zt_artgen "${source}"
        COMMENT "Artwork ${file}"
        VERBATIM)
      add_custom_target(zt_art_${name} DEPENDS "${output}")
    endif()
    add_dependencies(${target} zt_art_${name})
  endforeach()
endfunction()
