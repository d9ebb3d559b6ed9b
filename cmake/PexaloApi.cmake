# The module glue generated from the API description (api/): host classes, types and modules of the extension,
# and the entry points of the stand-in. The generator lists its outputs at configure time and writes them at
# build time; a file whose text did not change keeps its time stamp, so that changing one module's description
# recompiles only the files that depend on it.
set(PEXALO_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
file(GLOB_RECURSE PEXALO_API_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/api/*.api)
file(GLOB PEXALO_GENERATOR_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/generator/*.py
     ${PROJECT_SOURCE_DIR}/generator/apigen/*.py)
# A new type changes the list of outputs: any change to the description configures again.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PEXALO_API_FILES} ${PEXALO_GENERATOR_FILES})

execute_process(COMMAND ${Python_EXECUTABLE} ${PROJECT_SOURCE_DIR}/generator/gen.py list ${PROJECT_SOURCE_DIR}/api
                OUTPUT_VARIABLE pexalo_api_outputs ERROR_VARIABLE pexalo_api_error RESULT_VARIABLE pexalo_api_rc)
if(NOT pexalo_api_rc EQUAL 0)
    message(FATAL_ERROR "The API description has a mistake:\n${pexalo_api_error}")
endif()
string(REPLACE "\n" ";" pexalo_api_outputs "${pexalo_api_outputs}")
list(FILTER pexalo_api_outputs EXCLUDE REGEX "^$")
list(TRANSFORM pexalo_api_outputs PREPEND ${PEXALO_GENERATED_DIR}/)

# The list of description files, rewritten only when it changes: removing or renaming a file must
# regenerate too, although every remaining input is older than the outputs.
string(REPLACE ";" "\n" pexalo_api_list "${PEXALO_API_FILES}")
file(CONFIGURE OUTPUT ${PEXALO_GENERATED_DIR}/api-files.txt CONTENT "${pexalo_api_list}\n")

add_custom_command(
    OUTPUT ${pexalo_api_outputs}
    COMMAND ${Python_EXECUTABLE} ${PROJECT_SOURCE_DIR}/generator/gen.py emit ${PROJECT_SOURCE_DIR}/api
            ${PEXALO_GENERATED_DIR}
    DEPENDS ${PEXALO_API_FILES} ${PEXALO_GENERATOR_FILES} ${PEXALO_GENERATED_DIR}/api-files.txt
    COMMENT "Generating the module glue from the API description"
    VERBATIM)
add_custom_target(pexalo_api_glue DEPENDS ${pexalo_api_outputs})

set(PEXALO_GENERATED_BRIDGE_SOURCES ${pexalo_api_outputs})
list(FILTER PEXALO_GENERATED_BRIDGE_SOURCES INCLUDE REGEX "/generated/modules/.*\\.cpp$")
set(PEXALO_GENERATED_STANDIN_SOURCES ${pexalo_api_outputs})
list(FILTER PEXALO_GENERATED_STANDIN_SOURCES INCLUDE REGEX "/generated/standin/.*\\.cpp$")
