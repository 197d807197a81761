# oxerr_add_catalogues(<target> HEADERS header...
#                      [OUTPUT_DIRECTORY dir] [INSTALL_DESTINATION dir] [WERROR])
#
# Adds <target>, built by default, that compiles the error headers into
# catalogue files (*.err) with OxErr::oxerr_tool. A catalogue is named after
# its header's module code, so the names are known only once the headers are
# read: the tool lists the files it wrote (compile --list), and each run
# first removes the catalogues that the last run of this target listed, as far
# as they lie directly in its output directory. After a ModuleCode edit the
# old catalogue is gone and the new one is there. Paths may hold any
# character, also outside ASCII.
#
#   HEADERS              the headers; relative paths are below the current
#                        source directory
#   OUTPUT_DIRECTORY     where the catalogues are written (relative: below the
#                        current binary directory; default
#                        ${CMAKE_CURRENT_BINARY_DIR}/<target>)
#   INSTALL_DESTINATION  install the catalogues there (relative: below the
#                        installation prefix)
#   WERROR               header warnings fail the build like errors
#
# An error in a header fails the build with the tool's FILE:LINE: messages.
# The target's properties OXERR_OUTPUT_DIRECTORY and OXERR_CATALOGUE_LIST
# name the output directory and the file that lists the catalogues built.

set(_OXERR_CATALOGUES_DIR "${CMAKE_CURRENT_LIST_DIR}")

function(oxerr_add_catalogues target)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "WERROR" "OUTPUT_DIRECTORY;INSTALL_DESTINATION"
                          "HEADERS")
    if(ARG_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "oxerr_add_catalogues: unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
    endif()
    if(NOT ARG_HEADERS)
        message(FATAL_ERROR "oxerr_add_catalogues(${target}): no HEADERS given")
    endif()
    if(NOT TARGET OxErr::oxerr_tool)
        message(FATAL_ERROR "oxerr_add_catalogues(${target}): the oxerr tool is not installed "
                            "(no OxErr::oxerr_tool); install the Debian package oxerr-tools or "
                            "the component tools of the OxErr build")
    endif()

    set(headers)
    foreach(header IN LISTS ARG_HEADERS)
        get_filename_component(header "${header}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
        list(APPEND headers "${header}")
    endforeach()
    set(output_dir "${CMAKE_CURRENT_BINARY_DIR}/${target}")
    if(ARG_OUTPUT_DIRECTORY)
        get_filename_component(output_dir "${ARG_OUTPUT_DIRECTORY}" ABSOLUTE
                               BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")
    endif()
    # The tool's path, not its target name: CMake leaves a target name as it
    # is in a cross build without an emulator (the 32-bit build runs its
    # programs directly).
    set(tool "$<TARGET_FILE:OxErr::oxerr_tool>")
    if(CMAKE_CROSSCOMPILING AND CMAKE_CROSSCOMPILING_EMULATOR)
        set(tool ${CMAKE_CROSSCOMPILING_EMULATOR} "${tool}")
    endif()
    set(werror)
    if(ARG_WERROR)
        set(werror --werror)
    endif()

    # The tool writes the listing as it goes; the next run removes what it
    # names. The listing is no declared output (a build system may delete
    # those when the command changes); the command's output is a stamp,
    # touched only after a successful run, so a failed run is run again.
    set(work_dir "${CMAKE_CURRENT_BINARY_DIR}/${target}.oxerr")
    set(list_file "${work_dir}/catalogues")
    set(stamp "${work_dir}/stamp")
    set(script "${_OXERR_CATALOGUES_DIR}/OxErrRemoveCatalogues.cmake")
    # The command line, as a file that changes only when the line does: a
    # changed header list or option runs the command again also where the
    # build tool does not compare command lines (Makefiles).
    string(REPLACE ";" "\n" inputs "${headers};${output_dir};WERROR=${ARG_WERROR}")
    file(GENERATE OUTPUT "${work_dir}/inputs" CONTENT "${inputs}\n")

    add_custom_command(OUTPUT "${stamp}"
        COMMAND ${CMAKE_COMMAND} "-DLIST=${list_file}" "-DOUTPUT_DIRECTORY=${output_dir}"
                -P "${script}"
        COMMAND ${tool} compile -q ${werror} -o "${output_dir}" --list "${list_file}" ${headers}
        COMMAND ${CMAKE_COMMAND} -E touch "${stamp}"
        DEPENDS ${headers} "${work_dir}/inputs" "${script}"
                "${_OXERR_CATALOGUES_DIR}/OxErrCatalogueList.cmake" OxErr::oxerr_tool
        COMMENT "Compiling the error catalogues of ${target}"
        VERBATIM)
    add_custom_target(${target} ALL DEPENDS "${stamp}" SOURCES ${headers})
    set_target_properties(${target} PROPERTIES OXERR_OUTPUT_DIRECTORY "${output_dir}"
                                               OXERR_CATALOGUE_LIST "${list_file}")

    if(ARG_INSTALL_DESTINATION)
        set(destination "${ARG_INSTALL_DESTINATION}")
        if(NOT IS_ABSOLUTE "${destination}")
            set(destination "\${CMAKE_INSTALL_PREFIX}/${destination}")
        endif()
        # The stamp is older than the listing after a failed run.
        install(CODE "
            if(NOT EXISTS [==[${stamp}]==] OR NOT EXISTS [==[${list_file}]==]
               OR NOT [==[${stamp}]==] IS_NEWER_THAN [==[${list_file}]==])
                message(FATAL_ERROR \"the error catalogues of ${target} are not built: build the target ${target} first\")
            endif()
            include([==[${_OXERR_CATALOGUES_DIR}/OxErrCatalogueList.cmake]==])
            oxerr_read_catalogue_list([==[${list_file}]==] _oxerr_catalogues)
            file(INSTALL DESTINATION \"${destination}\" TYPE FILE FILES \${_oxerr_catalogues})")
    endif()
endfunction()
