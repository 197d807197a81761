# Tests that node runs with modules that npm installs from a committed
# package-lock.json into the test's build folder.

# oxerr_skipped_test(NAME REASON): a test that only says it is skipped, and
# why.
function(oxerr_skipped_test name reason)
    add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -E echo "skipped: ${reason}")
    set_tests_properties(${name} PROPERTIES SKIP_REGULAR_EXPRESSION "skipped: ")
endfunction()

# oxerr_npm_modules(TARGET COMMENT TEXT [ENVIRONMENT NAME=VALUE...]
#                   [THEN COMMAND...]): the target TARGET runs "npm ci" (no
# install scripts) in the current build folder on the package files of the
# current source folder, then the command THEN; no target without npm.
function(oxerr_npm_modules target)
    cmake_parse_arguments(ARG "" "COMMENT" "ENVIRONMENT;THEN" ${ARGN})
    configure_file(package.json ${CMAKE_CURRENT_BINARY_DIR}/package.json COPYONLY)
    configure_file(package-lock.json ${CMAKE_CURRENT_BINARY_DIR}/package-lock.json COPYONLY)
    find_program(OXERR_NPM npm)
    if(NOT OXERR_NPM)
        return()
    endif()
    set(then)
    if(ARG_THEN)
        set(then COMMAND ${ARG_THEN})
    endif()
    add_custom_target(${target}
        COMMAND ${CMAKE_COMMAND} -E env ${ARG_ENVIRONMENT}
                ${OXERR_NPM} ci --ignore-scripts --no-audit --no-fund --loglevel=error
        ${then}
        WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
        COMMENT "${ARG_COMMENT}"
        VERBATIM)
endfunction()
