# oxerr_add_catalogues(<target> HEADERS header...
#                      [TRANSLATIONS ts-file...]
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
#   TRANSLATIONS         the translators' files <TextFile>_<LANG>.ts (written by
#                        "oxerr ts"), relative paths as for HEADERS; each is
#                        compiled by Qt's lrelease (Qt5::lrelease, from
#                        Qt5LinguistTools) into <TextFile>_<LANG>.qm beside the
#                        catalogues, without its unfinished messages, and
#                        installed with them. The target <target>_ts, never
#                        part of an ordinary build, refreshes the files from
#                        the headers (oxerr ts, for each folder and language
#                        of the files given; the language is the one the file
#                        names in <TS language="...">).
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
                          "HEADERS;TRANSLATIONS")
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
    _oxerr_add_translations(${target} "${output_dir}" "${tool}" "${headers}" ${ARG_TRANSLATIONS})
    add_custom_target(${target} ALL DEPENDS "${stamp}" ${_oxerr_qm_files}
                      SOURCES ${headers} ${_oxerr_ts_files})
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
        if(_oxerr_qm_files)
            install(FILES ${_oxerr_qm_files} DESTINATION "${ARG_INSTALL_DESTINATION}")
        endif()
    endif()
endfunction()

# oxerr_find_linguist_tools(): the imported programs Qt5::lrelease and
# Qt5::lconvert, from Qt5LinguistTools. They run on the build machine, and
# .ts and .qm files are the same everywhere: a cross build whose root has no
# Qt5LinguistTools takes the build machine's programs (Debian's in
# /usr/lib/qt5/bin).
macro(oxerr_find_linguist_tools)
    if(NOT TARGET Qt5::lrelease)
        find_package(Qt5LinguistTools QUIET)
    endif()
    if(CMAKE_CROSSCOMPILING)
        foreach(_oxerr_tool lrelease lconvert)
            if(NOT TARGET Qt5::${_oxerr_tool})
                find_program(OXERR_HOST_${_oxerr_tool} ${_oxerr_tool} HINTS /usr/lib/qt5/bin
                             NO_CMAKE_FIND_ROOT_PATH)
                if(OXERR_HOST_${_oxerr_tool})
                    add_executable(Qt5::${_oxerr_tool} IMPORTED)
                    set_target_properties(Qt5::${_oxerr_tool} PROPERTIES
                        IMPORTED_LOCATION "${OXERR_HOST_${_oxerr_tool}}")
                endif()
            endif()
        endforeach()
    endif()
endmacro()

# The .qm files of oxerr_add_catalogues(): one lrelease command each, named
# after its .ts file, into output_dir; and the target <target>_ts. Sets
# _oxerr_qm_files and _oxerr_ts_files in the caller's scope.
function(_oxerr_add_translations target output_dir tool headers)
    set(qm_files)
    set(ts_files)
    set(refreshes)
    if(ARGN)
        oxerr_find_linguist_tools()
        if(NOT TARGET Qt5::lrelease)
            message(FATAL_ERROR "oxerr_add_catalogues(${target}): TRANSLATIONS need Qt's lrelease "
                                "(Qt5LinguistTools: install the Debian packages qttools5-dev and "
                                "qttools5-dev-tools)")
        endif()
    endif()
    foreach(ts IN LISTS ARGN)
        get_filename_component(ts "${ts}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
        get_filename_component(name "${ts}" NAME_WLE)
        get_filename_component(folder "${ts}" DIRECTORY)
        if(NOT EXISTS "${ts}")
            message(FATAL_ERROR "oxerr_add_catalogues(${target}): ${ts} does not exist; write it "
                                "first with 'oxerr ts --language LANG -o ${folder} HEADER...'")
        endif()
        # The language the file is for, as Qt Linguist keeps it.
        file(STRINGS "${ts}" ts_element REGEX "<TS[ \t][^>]*language=\"" LIMIT_COUNT 1)
        if(NOT ts_element MATCHES "language=\"([A-Za-z0-9_-]+)\"")
            message(FATAL_ERROR "oxerr_add_catalogues(${target}): ${ts} names no language in its "
                                "<TS> element; write it with 'oxerr ts --language LANG'")
        endif()
        list(APPEND refreshes "${folder}|${CMAKE_MATCH_1}")
        set(qm "${output_dir}/${name}.qm")
        # Make (unlike Ninja) creates no folder for an output, and the
        # catalogues' command, which also makes the folder, may still be
        # running in parallel: lrelease writes only into a folder made here.
        add_custom_command(OUTPUT "${qm}"
            COMMAND ${CMAKE_COMMAND} -E make_directory "${output_dir}"
            COMMAND Qt5::lrelease -silent -nounfinished "${ts}" -qm "${qm}"
            DEPENDS "${ts}"
            COMMENT "Compiling the translations ${name}.qm of ${target}"
            VERBATIM)
        list(APPEND qm_files "${qm}")
        list(APPEND ts_files "${ts}")
    endforeach()
    if(refreshes)
        list(REMOVE_DUPLICATES refreshes)
        set(commands)
        foreach(refresh IN LISTS refreshes)
            string(REPLACE "|" ";" refresh "${refresh}")
            list(GET refresh 0 folder)
            list(GET refresh 1 language)
            list(APPEND commands COMMAND ${tool} ts --language ${language} -o "${folder}" ${headers})
        endforeach()
        add_custom_target(${target}_ts ${commands}
            COMMENT "Refreshing the translation files of ${target} from its headers"
            VERBATIM)
        # Inside the tree that builds the tool, the tool is built first.
        get_target_property(tool_target OxErr::oxerr_tool ALIASED_TARGET)
        if(tool_target)
            add_dependencies(${target}_ts ${tool_target})
        endif()
    endif()
    set(_oxerr_qm_files ${qm_files} PARENT_SCOPE)
    set(_oxerr_ts_files ${ts_files} PARENT_SCOPE)
endfunction()
