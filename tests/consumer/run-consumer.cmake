# Installs the build into a fresh prefix, then configures, builds and runs the
# consumer project against the installed OxErr package.
#   cmake -DBUILD_DIR= [-DCONFIG=] -DWORK_DIR= -DPROJECT_DIR= -DEXAMPLE= -DGENERATOR=
#         -DCXX_COMPILER= -DCXX_FLAGS= -DLINKER_FLAGS= -DNM= -P run-consumer.cmake
# -DRUN=OFF builds the program without running it (a program for Windows);
# -DPROGRAM_INSTANTIATES_MAPS=ON lets it compile the three QMap
# instantiations itself, as a caller of the MinGW DLL does.
foreach(var BUILD_DIR WORK_DIR PROJECT_DIR EXAMPLE GENERATOR CXX_COMPILER)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "run-consumer.cmake: ${var} is not set")
    endif()
endforeach()

function(run step)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE result
                    OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${step} failed (${result}):\n${output}")
    endif()
    set(last_output "${output}" PARENT_SCOPE)
endfunction()

set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

set(config_args)
if(CONFIG)
    set(config_args --config ${CONFIG})
endif()
run("install" ${CMAKE_COMMAND} --install ${BUILD_DIR} ${config_args} --prefix ${prefix})

foreach(header oxerrglobal.h oxerrrecords.h oxerrheaderfileparser.h oxerrdatabase.h
               oxerrversion.h)
    if(NOT EXISTS ${prefix}/include/oxerr/${header})
        message(FATAL_ERROR "install: include/oxerr/${header} is missing")
    endif()
endforeach()
# The internal headers stay in the source tree.
file(GLOB_RECURSE installed_headers RELATIVE ${prefix}/include ${prefix}/include/*)
list(SORT installed_headers)
set(expected_headers oxerr/oxerrdatabase.h oxerr/oxerrglobal.h oxerr/oxerrheaderfileparser.h
                     oxerr/oxerrrecords.h oxerr/oxerrversion.h)
if(NOT installed_headers STREQUAL expected_headers)
    message(FATAL_ERROR "install: headers ${installed_headers}, expected ${expected_headers}")
endif()

# A cross build (the 32-bit one) configures the consumer with its toolchain.
set(toolchain_args)
if(TOOLCHAIN_FILE)
    set(toolchain_args -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN_FILE} -DOXERR_I386_ROOT=${OXERR_I386_ROOT})
endif()

# Only the installed package: no path into the build or source tree.
run("configure" ${CMAKE_COMMAND} -S ${PROJECT_DIR} -B ${WORK_DIR}/build -G ${GENERATOR}
    ${toolchain_args}
    -DCMAKE_BUILD_TYPE=Debug
    -DCMAKE_PREFIX_PATH=${prefix}
    -DCMAKE_CXX_COMPILER=${CXX_COMPILER}
    "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}"
    "-DCMAKE_EXE_LINKER_FLAGS=${LINKER_FLAGS}")
run("build" ${CMAKE_COMMAND} --build ${WORK_DIR}/build)

file(GLOB_RECURSE program LIST_DIRECTORIES false ${WORK_DIR}/build/oxerr_consumer
     ${WORK_DIR}/build/oxerr_consumer.exe)
if(NOT program)
    message(FATAL_ERROR "build: no oxerr_consumer program in ${WORK_DIR}/build")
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
    message(STATUS "consumer built against ${prefix}: ${program}")
    return()
endif()
run("run" ${program} ${EXAMPLE})
message(STATUS "consumer built and ran against ${prefix}")
