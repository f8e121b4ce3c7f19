# zt_add_modules(dir...): add_subdirectory on each listed module folder, in
# order. A listed folder without a CMakeLists.txt stops the configuration:
# a module that is not built yet is not listed.
function(zt_add_modules)
  foreach(dir IN LISTS ARGN)
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      message(FATAL_ERROR "Module ${dir} is listed, but ${dir}/CMakeLists.txt is missing "
                          "in ${CMAKE_CURRENT_SOURCE_DIR}.")
    endif()
    add_subdirectory(${dir})
  endforeach()
endfunction()
