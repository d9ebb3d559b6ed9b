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

# An engine of the stand-in (standin/runtime/engines.h): the folder's sources as libpexalo_<name>.so beside
# the assembly, linked with the pkg-config packages named after PACKAGES.
#     pexalo_add_engine(render PACKAGES librsvg-2.0 cairo)
function(pexalo_add_engine name)
    cmake_parse_arguments(ENGINE "" "" "PACKAGES" ${ARGN})
    pexalo_glob(sources ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    add_library(pexalo_engine_${name} MODULE ${sources})
    set_target_properties(pexalo_engine_${name} PROPERTIES OUTPUT_NAME pexalo_${name} PREFIX "lib"
                          LIBRARY_OUTPUT_DIRECTORY ${PEXALO_ASSEMBLY_DIR}/svg)
    target_include_directories(pexalo_engine_${name} PRIVATE ${PROJECT_SOURCE_DIR})
    if(ENGINE_PACKAGES)
        find_package(PkgConfig REQUIRED)
        pkg_check_modules(PEXALO_ENGINE_${name} REQUIRED IMPORTED_TARGET ${ENGINE_PACKAGES})
        target_link_libraries(pexalo_engine_${name} PRIVATE PkgConfig::PEXALO_ENGINE_${name})
    endif()
endfunction()
