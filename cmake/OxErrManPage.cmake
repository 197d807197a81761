# Makes the manual page oxerr(1) from the tool's own help, so that the two
# never drift: help2man turns "oxerr --help" and the version into the page,
# the help of every command listed there ("oxerr help COMMAND") becomes the
# section COMMANDS, and INCLUDE (tools/oxerr/oxerr.1.h2m) adds the sections
# that no help holds: header format, exit status, environment, files,
# examples, see also. The page is compressed as Debian installs manual pages
# (gzip -9n: no name, no time stamp).
#   cmake -DTOOL=oxerr -DHELP2MAN=help2man -DINCLUDE=oxerr.1.h2m -DOUTPUT=oxerr.1.gz -P OxErrManPage.cmake
# With -DCHECK_EXAMPLES=ON (and no HELP2MAN, OUTPUT) it only checks that
# INCLUDE has an example (".SS oxerr NAME" under EXAMPLES) for every command,
# and fails if not; making the page, it only warns.
cmake_minimum_required(VERSION 3.16)
set(_needed TOOL INCLUDE)
if(NOT CHECK_EXAMPLES)
    list(APPEND _needed HELP2MAN OUTPUT)
endif()
foreach(var ${_needed})
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "OxErrManPage.cmake: ${var} is not set")
    endif()
endforeach()

function(run_tool out)
    execute_process(COMMAND ${TOOL} ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output
                    ERROR_VARIABLE errors)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${TOOL} ${ARGN} failed (${result}): ${errors}")
    endif()
    set(${out} "${output}" PARENT_SCOPE)
endfunction()

# The command names: the lines of the block "Commands:" of the tool's help.
run_tool(tool_help --help)
string(REGEX MATCH "\nCommands:\n(  [^\n]*\n)+" block "${tool_help}")
string(REGEX MATCHALL "\n  [a-z]+" names "${block}")
list(TRANSFORM names STRIP)

# One example per command, "help" included.
file(READ "${INCLUDE}" examples)
string(REGEX REPLACE ".*\n\\[EXAMPLES\\]\n" "" examples "${examples}")
string(REGEX REPLACE "\n\\[[A-Z ]+\\]\n.*" "" examples "${examples}")
set(missing)
foreach(name ${names})
    if(NOT examples MATCHES "(^|\n)\\.SS oxerr ${name}\n")
        list(APPEND missing ${name})
    endif()
endforeach()
if(missing)
    list(JOIN missing ", " missing)
    # The page is still made; the test manpage_examples fails.
    if(CHECK_EXAMPLES)
        set(severity FATAL_ERROR)
    else()
        set(severity WARNING)
    endif()
    message(${severity} "${INCLUDE}: the section EXAMPLES has no example of: ${missing} "
            "(add one \".SS oxerr NAME\" with a line that uses it)")
endif()
if(CHECK_EXAMPLES)
    list(LENGTH names count)
    message(STATUS "${INCLUDE}: an example of each of the ${count} commands")
    return()
endif()

# The version: the first line of "oxerr --version" without the name (the
# second, the build line, belongs to no section of the page).
run_tool(version_text --version)
string(REGEX MATCH "^oxerr ([^\n]+)" version_line "${version_text}")
set(version "${CMAKE_MATCH_1}")

set(include "[COMMANDS]\n")
foreach(name ${names})
    if(name STREQUAL "help")
        continue()
    endif()
    run_tool(text help ${name})
    # Shown as written; roff's escape character and control lines made inert.
    string(REPLACE "\\" "\\e" text "${text}")
    string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
    string(APPEND include ".SS ${name}\n.nf\n${text}.fi\n")
endforeach()

string(REGEX REPLACE "\\.gz$" "" page "${OUTPUT}")
get_filename_component(dir "${OUTPUT}" DIRECTORY)
file(WRITE "${dir}/oxerr.1.include" "${include}")
execute_process(COMMAND ${HELP2MAN} --no-info --section=1 "--version-string=${version}"
                        "--name=compile, check and look up error catalogues"
                        "--include=${dir}/oxerr.1.include" "--include=${INCLUDE}"
                        --output=${page} ${TOOL}
                RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "help2man failed (${result}): ${errors}")
endif()
execute_process(COMMAND gzip -9nf ${page} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "gzip ${page} failed (${result})")
endif()
