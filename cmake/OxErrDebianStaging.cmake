# Run by cpack on the files of each package before it is made
# (CPACK_PRE_BUILD_SCRIPTS), to do what Debian's debhelper does to a package's
# tree and CPack does not:
#   dh_strip     the compiler's notes (.comment, .note) out of every ELF file;
#                CPack's own strip has already taken the symbols
#   dh_compress  every file in /usr/share/doc larger than 4 kB compressed with
#                gzip -9n (no name, no time stamp), apart from the copyright
#                file, images and what is compressed already (policy 12.3)
#   pkg-config   the files' prefix is the packages' own, written plainly: the
#                relative prefix of an ordinary install is no path pkg-config
#                can tell as a system directory
# CPACK_OXERR_OBJCOPY names the objcopy of the build's toolchain.
cmake_minimum_required(VERSION 3.19)
foreach(var CPACK_TEMPORARY_INSTALL_DIRECTORY CPACK_PACKAGING_INSTALL_PREFIX CPACK_OXERR_OBJCOPY)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "OxErrDebianStaging.cmake: ${var} is not set")
    endif()
endforeach()

function(oxerr_staging_run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE result ERROR_VARIABLE error)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${ARGN} failed (${result}): ${error}")
    endif()
endfunction()

file(GLOB_RECURSE files LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(file IN LISTS files)
    if(IS_SYMLINK "${file}")
        continue()
    endif()
    file(READ "${file}" magic LIMIT 4 HEX)
    if(magic STREQUAL "7f454c46")
        oxerr_staging_run("${CPACK_OXERR_OBJCOPY}" --remove-section=.comment
                          --remove-section=.note "${file}")
        continue()
    endif()
    if(file MATCHES "/share/doc/[^/]+/"
       AND NOT file MATCHES "/copyright$|\\.(gz|xz|bz2|zip|png|jpe?g|gif|svg|html?|css|js)$")
        file(SIZE "${file}" size)
        if(size GREATER 4096)
            oxerr_staging_run(gzip -9n "${file}")
        endif()
        continue()
    endif()
    if(file MATCHES "/pkgconfig/[^/]+\\.pc$")
        file(READ "${file}" text)
        string(REGEX REPLACE "(^|\n)prefix=[^\n]*" "\\1prefix=${CPACK_PACKAGING_INSTALL_PREFIX}"
               text "${text}")
        file(WRITE "${file}" "${text}")
    endif()
endforeach()
