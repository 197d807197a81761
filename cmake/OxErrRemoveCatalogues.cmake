# Removes the catalogues that the last run of an oxerr_add_catalogues() target
# wrote, as its listing LIST names them (also after a failed run), then the
# listing. Only a file directly in the target's own OUTPUT_DIRECTORY, named
# like a catalogue (0x, eight hexadecimal digits, ".err") and no link is
# removed: a listing that names anything else (another folder, "..", a path
# through a link, a folder that another target now writes) removes nothing
# there.
#   cmake -DLIST=<listing> -DOUTPUT_DIRECTORY=<dir> -P OxErrRemoveCatalogues.cmake
cmake_minimum_required(VERSION 3.16)
foreach(var LIST OUTPUT_DIRECTORY)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "OxErrRemoveCatalogues.cmake: ${var} is not set")
    endif()
endforeach()
include("${CMAKE_CURRENT_LIST_DIR}/OxErrCatalogueList.cmake")

if(EXISTS "${LIST}")
    oxerr_read_catalogue_list("${LIST}" catalogues)
    foreach(catalogue IN LISTS catalogues)
        get_filename_component(name "${catalogue}" NAME)
        get_filename_component(directory "${catalogue}" DIRECTORY)
        if(directory STREQUAL OUTPUT_DIRECTORY
           AND name MATCHES "^0x[0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f]\\.err$"
           AND NOT IS_SYMLINK "${catalogue}" AND NOT IS_DIRECTORY "${catalogue}")
            file(REMOVE "${catalogue}")
        endif()
    endforeach()
    file(REMOVE "${LIST}")
endif()
