# oxerr_add_layer(NAME SOURCES... [LAYERS LAYER...]): the object library
# oxerr_NAME of liboxerr's folder src/NAME, compiled as part of the library
# (OXERR_BUILD_LIBRARY, hidden visibility). LAYERS are the layers below it
# that its sources may include, directly or through each other; a source
# that includes another folder of src/ fails the build, before the layer is
# compiled. OXERR_LAYERS lists the layers in the order they were added.
set(OXERR_LAYERS)

function(oxerr_add_layer name)
    cmake_parse_arguments(ARG "" "" "LAYERS" ${ARGN})
    set(target oxerr_${name})
    add_library(${target} OBJECT ${ARG_UNPARSED_ARGUMENTS})
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON
                          CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
    target_compile_definitions(${target} PRIVATE OXERR_BUILD_LIBRARY)
    target_include_directories(${target} PRIVATE
        ${PROJECT_SOURCE_DIR}/include ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR})
    target_link_libraries(${target} PRIVATE Qt5::Core OxHmi::oxhmiutilities
                                            oxerr_settings oxerr_strict_qt)
    # What the layer may include: its own folder and its layers' with theirs.
    set(allowed ${name})
    foreach(layer ${ARG_LAYERS})
        if(NOT TARGET oxerr_${layer})
            message(FATAL_ERROR "layer ${name}: the layer ${layer} is not declared before it")
        endif()
        target_link_libraries(${target} PRIVATE oxerr_${layer})
        get_property(below GLOBAL PROPERTY OXERR_LAYER_${layer}_ALLOWED)
        list(APPEND allowed ${below})
    endforeach()
    list(REMOVE_DUPLICATES allowed)
    set_property(GLOBAL PROPERTY OXERR_LAYER_${name}_ALLOWED ${allowed})
    oxerr_check_includes(${target} ${PROJECT_SOURCE_DIR}/src "${allowed}"
                         ${ARG_UNPARSED_ARGUMENTS})
    set(OXERR_LAYERS ${OXERR_LAYERS} ${name} PARENT_SCOPE)
endfunction()

# oxerr_check_includes(TARGET ROOT ALLOWED SOURCES...): TARGET is compiled
# only once no source below ROOT among SOURCES includes a folder of ROOT
# outside ALLOWED (a list of folder names). src/ checks its layers with it,
# tools/ its families.
function(oxerr_check_includes target root allowed)
    set(sources)
    foreach(source ${ARGN})
        get_filename_component(path ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
        if(path MATCHES "^${root}/")
            list(APPEND sources ${path})
        endif()
    endforeach()
    set(script ${PROJECT_SOURCE_DIR}/cmake/OxErrLayerCheck.cmake)
    set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}.layers)
    string(REPLACE ";" "|" sources_arg "${sources}")
    string(REPLACE ";" "|" allowed_arg "${allowed}")
    add_custom_command(OUTPUT ${stamp}
        COMMAND ${CMAKE_COMMAND} -DROOT=${root} -DTARGET=${target}
                "-DALLOWED=${allowed_arg}" "-DSOURCES=${sources_arg}" -DSTAMP=${stamp}
                -P ${script}
        DEPENDS ${sources} ${script}
        COMMENT "Checking the includes of ${target}"
        VERBATIM)
    add_custom_target(${target}_includes DEPENDS ${stamp})
    add_dependencies(${target} ${target}_includes)
endfunction()

# oxerr_check_target_includes(TARGET ROOT ALLOWED): oxerr_check_includes on
# every source TARGET lists, named from the current source directory.
function(oxerr_check_target_includes target root allowed)
    get_target_property(sources ${target} SOURCES)
    oxerr_check_includes(${target} ${root} "${allowed}" ${sources})
endfunction()
