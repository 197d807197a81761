# Builds and runs the consumer project against an installed OxErr package:
# the build installed into a fresh prefix, or (PREFIX) one installed already,
# such as the Debian packages unpacked into an empty root. The project links
# the library and compiles two error headers with oxerr_add_catalogues(); the
# script then edits a header's module code and text, and breaks the headers,
# and checks what each rebuild leaves behind.
#   cmake [-DBUILD_DIR= [-DCONFIG=] | -DPREFIX=] -DWORK_DIR= -DPROJECT_DIR= -DEXAMPLE=
#         -DGENERATOR= -DCXX_COMPILER= -DCXX_FLAGS= -DLINKER_FLAGS= -DNM=
#         [-DTOOLCHAIN_FILE= -DOXERR_I386_ROOT=] -P run-consumer.cmake
# -DRUN=OFF builds the program without running it, and without catalogues;
# -DWINE_RUNNER=scripts/wine-run.sh -DWINE_DLL_DIRS=QT-BIN run the Windows
# program and the installed Windows tool under Wine;
# -DPROGRAM_INSTANTIATES_MAPS=ON lets it compile the three QMap
# instantiations itself, as a caller of the MinGW DLL does.
cmake_minimum_required(VERSION 3.16)
foreach(var WORK_DIR PROJECT_DIR EXAMPLE GENERATOR CXX_COMPILER)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "run-consumer.cmake: ${var} is not set")
    endif()
endforeach()
if(NOT DEFINED PREFIX AND NOT DEFINED BUILD_DIR)
    message(FATAL_ERROR "run-consumer.cmake: set BUILD_DIR or PREFIX")
endif()

function(run step)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE result
                    OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${step} failed (${result}):\n${output}")
    endif()
    set(last_output "${output}" PARENT_SCOPE)
endfunction()

# A build that must fail and show the given text.
function(run_failing step text)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE result
                    OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(result EQUAL 0)
        message(FATAL_ERROR "${step} succeeded, but it must fail:\n${output}")
    endif()
    string(FIND "${output}" "${text}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "${step} failed without '${text}':\n${output}")
    endif()
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

if(NOT DEFINED PREFIX)
    set(PREFIX ${WORK_DIR}/prefix)
    set(config_args)
    if(CONFIG)
        set(config_args --config ${CONFIG})
    endif()
    run("install" ${CMAKE_COMMAND} --install ${BUILD_DIR} ${config_args} --prefix ${PREFIX})
endif()

foreach(header oxerrglobal.h oxerrrecords.h oxerrheaderfileparser.h oxerrdatabase.h
               oxerrversion.h)
    if(NOT EXISTS ${PREFIX}/include/oxerr/${header})
        message(FATAL_ERROR "install: include/oxerr/${header} is missing")
    endif()
endforeach()
# The internal headers and the utility library's stay in the source tree.
file(GLOB_RECURSE installed_headers RELATIVE ${PREFIX}/include ${PREFIX}/include/*)
list(SORT installed_headers)
set(expected_headers oxerr/oxerrdatabase.h oxerr/oxerrglobal.h oxerr/oxerrheaderfileparser.h
                     oxerr/oxerrrecords.h oxerr/oxerrtranslations.h
                     oxerr/oxerrtranslationsglobal.h oxerr/oxerrversion.h)
if(NOT installed_headers STREQUAL expected_headers)
    message(FATAL_ERROR "install: headers ${installed_headers}, expected ${expected_headers}")
endif()

# A cross build (the 32-bit one) configures the consumer with its toolchain.
set(toolchain_args)
if(TOOLCHAIN_FILE)
    set(toolchain_args -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN_FILE} -DOXERR_I386_ROOT=${OXERR_I386_ROOT}
                       -DOXERR_WINDOWS_QT=${OXERR_WINDOWS_QT})
endif()
# A Windows build runs the installed tool and the program under Wine, with
# the package's DLLs (bin/) and those of WINE_DLL_DIRS.
set(emulator)
if(WINE_RUNNER)
    # A script of one word, so that the emulator is no list: the runner with
    # the package's DLL folders.
    set(emulator ${WORK_DIR}/wine-run)
    file(WRITE ${emulator}
         "#!/bin/sh\nexec '${WINE_RUNNER}' '${PREFIX}/bin:${WINE_DLL_DIRS}' \"$@\"\n")
    file(CHMOD ${emulator} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
    list(APPEND toolchain_args -DCMAKE_CROSSCOMPILING_EMULATOR=${emulator})
endif()

# The project is copied, so that its headers can be edited.
set(project ${WORK_DIR}/project)
set(build ${WORK_DIR}/build)
file(COPY ${PROJECT_DIR}/ DESTINATION ${project})
set(conveyor ${project}/errors/conveyor_errors.h)
set(gripper ${project}/errors/gripper_errors.h)
set(base ${build}/base)

set(catalogues ON)
if(DEFINED RUN AND NOT RUN)
    set(catalogues OFF)
endif()

# Only the installed package: no path into the build or source tree.
run("configure" ${CMAKE_COMMAND} -S ${project} -B ${build} -G ${GENERATOR}
    ${toolchain_args}
    -DCMAKE_BUILD_TYPE=Debug
    -DCMAKE_PREFIX_PATH=${PREFIX}
    -DCONSUMER_CATALOGUES=${catalogues}
    -DCMAKE_CXX_COMPILER=${CXX_COMPILER}
    "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}"
    "-DCMAKE_EXE_LINKER_FLAGS=${LINKER_FLAGS}")
file(STRINGS ${build}/CMakeCache.txt package_dir REGEX "^OxErr_DIR:")
string(REGEX REPLACE "^[^=]*=" "" package_dir "${package_dir}")
string(FIND "${package_dir}" "${PREFIX}/" at)
if(NOT at EQUAL 0)
    message(FATAL_ERROR "configure: OxErr was found in ${package_dir}, not below ${PREFIX}")
endif()
# From scratch and in parallel, as a developer builds: every step makes what
# it needs and waits for what it reads.
run("build" ${CMAKE_COMMAND} --build ${build} --parallel 8)

file(GLOB_RECURSE program LIST_DIRECTORIES false ${build}/oxerr_consumer
     ${build}/oxerr_consumer.exe)
if(NOT program)
    message(FATAL_ERROR "build: no oxerr_consumer program in ${build}")
endif()
list(GET program 0 program)

# The consumer compiles none of the library's code: no member of the exported
# classes or of the three QMap instantiations is defined in the program.
if(NM)
    run("nm" ${NM} -C --defined-only ${program})
    # A Windows program lists what it imports among its defined symbols, as
    # the import address slots (I) and the names from the import library
    # (A): no code of its own.
    string(REGEX REPLACE "(^|\n)[0-9a-fA-F]+ [AI] [^\n]*" "" defined_here "${last_output}")
    set(library_code "OxErr[A-Za-z]*::")
    if(NOT PROGRAM_INSTANTIATES_MAPS)
        string(APPEND library_code "|QMap<long, QString>::|QMap<unsigned int, OxErr[A-Za-z]*>::")
    endif()
    string(REGEX MATCHALL "[^\n]*(${library_code})[^\n]*" compiled_here "${defined_here}")
    if(compiled_here)
        string(REPLACE ";" "\n" compiled_here "${compiled_here}")
        message(FATAL_ERROR "the consumer compiled library code itself:\n${compiled_here}")
    endif()
endif()

if(DEFINED RUN AND NOT RUN)
    message(STATUS "consumer built against ${PREFIX}: ${program}")
    return()
endif()

# The catalogues, beside the translations (which keep their names).
function(expect_catalogues step)
    file(GLOB found RELATIVE ${base} ${base}/*)
    list(REMOVE_ITEM found conveyor_errors_de.qm)
    list(SORT found)
    if(NOT found STREQUAL ARGN)
        message(FATAL_ERROR "${step}: ${base} holds '${found}', expected '${ARGN}'")
    endif()
endfunction()

expect_catalogues("build" 0x00600000.err 0x00700000.err)
run("run" ${emulator} ${program} ${EXAMPLE} ${base} "0x00600401=Belt stalled" "0x00700401=Jaws blocked"
    "0x00800401=")

# The program of OxErr::translations prints a code's text in a language from
# the .qm files beside the catalogues in dir.
file(GLOB_RECURSE translated LIST_DIRECTORIES false ${build}/oxerr_consumer_translated
     ${build}/oxerr_consumer_translated.exe)
list(GET translated 0 translated)
function(expect_translated step dir language code text)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env OXHMI_LOCATION_BASE=${dir}
                            OXHMI_LOCATION_APPL= ${emulator} ${translated} ${language} ${code}
                    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE error)
    string(STRIP "${output}" output)
    if(NOT result EQUAL 0 OR NOT output STREQUAL text)
        message(FATAL_ERROR "${step}: ${language} ${code} gave '${output}' (${result}), expected "
                            "'${text}'\n${error}")
    endif()
endfunction()
if(NOT EXISTS ${base}/conveyor_errors_de.qm)
    message(FATAL_ERROR "build: no conveyor_errors_de.qm beside the catalogues in ${base}")
endif()
expect_translated("German" ${base} de 0x00600401 "Band blockiert")
expect_translated("Austrian, from the German file" ${base} de_AT 0x00600401 "Band blockiert")
expect_translated("French: no file" ${base} fr 0x00600401 "Belt stalled")
expect_translated("German, no translation file" ${base} de 0x00700401 "Jaws blocked")

# Nothing changed: the catalogues are not compiled again.
run("rebuild" ${CMAKE_COMMAND} --build ${build})
string(FIND "${last_output}" "Compiling the error catalogues" at)
if(NOT at EQUAL -1)
    message(FATAL_ERROR "rebuild: unchanged headers were compiled again:\n${last_output}")
endif()

# A new module code and text: the old catalogue goes, the new one answers.
file(READ ${gripper} original_gripper)
string(REPLACE "ModuleCode:0x700000" "ModuleCode:0x800000" edited "${original_gripper}")
string(REPLACE "Text:Jaws blocked" "Text:Jaws jammed" edited "${edited}")
file(WRITE ${gripper} "${edited}")
run("build after a module code edit" ${CMAKE_COMMAND} --build ${build})
expect_catalogues("build after a module code edit" 0x00600000.err 0x00800000.err)
run("run after a module code edit" ${emulator} ${program} ${EXAMPLE} ${base} "0x00600401=Belt stalled"
    "0x00800401=Jaws jammed" "0x00700401=")

# The project installs the catalogues it built.
run("install of the project" ${CMAKE_COMMAND} --install ${build} --prefix ${WORK_DIR}/installed)
file(GLOB installed RELATIVE ${WORK_DIR}/installed/share/oxerr-consumer/base
     ${WORK_DIR}/installed/share/oxerr-consumer/base/*)
list(SORT installed)
if(NOT installed STREQUAL "0x00600000.err;0x00800000.err;conveyor_errors_de.qm")
    message(FATAL_ERROR "install of the project: catalogues '${installed}'")
endif()
expect_translated("German, installed" ${WORK_DIR}/installed/share/oxerr-consumer/base de 0x00600401
                  "Band blockiert")

# A warning fails the build under WERROR, an error always; both at the
# header's line. A run that failed leaves nothing for the next one to skip.
string(REPLACE "#define GRIPPER_SUB_JAWS 0x400\n"
       "#define GRIPPER_SUB_JAWS 0x400\n//**Name:Jaws again\n#define GRIPPER_SUB_AGAIN 0x400\n"
       edited "${edited}")
file(WRITE ${gripper} "${edited}")
run_failing("build with a warning" "${gripper}:11: error: sub-module value 0x00000400"
            ${CMAKE_COMMAND} --build ${build})
file(WRITE ${gripper} "${original_gripper}")
file(READ ${conveyor} original_conveyor)
string(REPLACE "#define CONVEYOR_SUB_BELT 0x400\n"
       "#define CONVEYOR_SUB_BELT 0x400\n#define CONVEYOR_SUB_ROLLERS 0x800\n" broken
       "${original_conveyor}")
file(WRITE ${conveyor} "${broken}")
run_failing("build with an error" "${conveyor}:10:9: error: " ${CMAKE_COMMAND} --build ${build})
file(WRITE ${conveyor} "${original_conveyor}")
run("build after the fix" ${CMAKE_COMMAND} --build ${build})
expect_catalogues("build after the fix" 0x00600000.err 0x00700000.err)
run("run after the fix" ${emulator} ${program} ${EXAMPLE} ${base} "0x00700401=Jaws blocked"
    "0x00800401=")

# A header dropped from the project: its catalogue goes with it.
file(READ ${project}/CMakeLists.txt lists)
string(REPLACE " errors/gripper_errors.h" "" lists "${lists}")
file(WRITE ${project}/CMakeLists.txt "${lists}")
run("build without a header" ${CMAKE_COMMAND} --build ${build})
expect_catalogues("build without a header" 0x00600000.err)

# The translator's file follows an edited header only when asked to: the
# changed text waits for its translator, with the old translation offered.
file(READ ${project}/translations/conveyor_errors_de.ts original_ts)
string(REPLACE "Text:Belt stalled" "Text:Belt jammed" edited "${original_conveyor}")
file(WRITE ${conveyor} "${edited}")
run("build after a text edit" ${CMAKE_COMMAND} --build ${build})
file(READ ${project}/translations/conveyor_errors_de.ts ts)
if(NOT ts STREQUAL original_ts)
    message(FATAL_ERROR "build after a text edit: an ordinary build changed the .ts file")
endif()
run("refresh of the translations" ${CMAKE_COMMAND} --build ${build} --target consumer_catalogues_ts)
file(READ ${project}/translations/conveyor_errors_de.ts ts)
foreach(expected "<source>Belt jammed</source>" "<oldsource>Belt stalled</oldsource>"
                 "<translation type=\"unfinished\">Band blockiert</translation>"
                 "<translation>Bandantrieb</translation>")
    string(FIND "${ts}" "${expected}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "refresh of the translations: no ${expected} in\n${ts}")
    endif()
endforeach()
run("build after the refresh" ${CMAKE_COMMAND} --build ${build})
expect_translated("German, unfinished" ${base} de 0x00600401 "Belt jammed")

# pkg-config: the same program built with the flags of oxerr.pc (not for a
# cross build, whose Qt pkg-config files are not the machine's).
find_program(PKG_CONFIG pkg-config)
if(PKG_CONFIG AND NOT TOOLCHAIN_FILE)
    file(GLOB_RECURSE pc_file ${PREFIX}/oxerr.pc)
    if(NOT pc_file)
        message(FATAL_ERROR "install: no oxerr.pc below ${PREFIX}")
    endif()
    get_filename_component(pc_dir "${pc_file}" DIRECTORY)
    # A package's file names the package's own prefix (/usr): unpacked below
    # another root, a copy names that prefix below the root.
    file(STRINGS "${pc_file}" pc_prefix REGEX "^prefix=" LIMIT_COUNT 1)
    string(REGEX REPLACE "^prefix=" "" pc_prefix "${pc_prefix}")
    if(IS_ABSOLUTE "${pc_prefix}" AND NOT pc_prefix STREQUAL PREFIX
       AND PREFIX MATCHES "${pc_prefix}$")
        set(pc_dir ${WORK_DIR}/pkgconfig)
        file(READ "${pc_file}" pc_text)
        string(REGEX REPLACE "(^|\n)prefix=[^\n]*" "\\1prefix=${PREFIX}" pc_text "${pc_text}")
        file(WRITE ${pc_dir}/oxerr.pc "${pc_text}")
    endif()
    set(ENV{PKG_CONFIG_PATH} "${pc_dir}")
    run("pkg-config" ${PKG_CONFIG} --cflags --libs oxerr)
    string(STRIP "${last_output}" pc_flags)
    separate_arguments(pc_flags UNIX_COMMAND "${pc_flags}")
    run("pkg-config libdir" ${PKG_CONFIG} --variable=libdir oxerr)
    string(STRIP "${last_output}" pc_libdir)
    separate_arguments(flags UNIX_COMMAND "${CXX_FLAGS} ${LINKER_FLAGS}")
    # -fPIC: Qt 5 refuses code that is not position-independent, and neither
    # Qt5Core.pc nor oxerr.pc gives the flag.
    run("build with pkg-config" ${CXX_COMPILER} -std=c++17 -fPIC ${flags} ${project}/main.cpp
        -o ${WORK_DIR}/oxerr_consumer_pc ${pc_flags} -Wl,-rpath,${pc_libdir})
    run("run of the pkg-config build" ${WORK_DIR}/oxerr_consumer_pc ${EXAMPLE})
endif()
message(STATUS "consumer built and ran against ${PREFIX}")
