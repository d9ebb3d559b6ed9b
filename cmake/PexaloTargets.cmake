# Helpers shared by the folder build files.

# Sources of a folder tree, picked up as files are added.
function(pexalo_glob out)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${ARGN})
    set(${out} ${found} PARENT_SCOPE)
endfunction()

# A CPython extension module placed at <dir>/<name><suffix>.
function(pexalo_python_module target name dir)
    Python_add_library(${target} MODULE WITH_SOABI ${ARGN})
    set_target_properties(${target} PROPERTIES OUTPUT_NAME ${name} LIBRARY_OUTPUT_DIRECTORY ${dir})
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()
