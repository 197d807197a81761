# Removes the catalogues that the last run of an oxerr_add_catalogues() target
# wrote, as its listing LIST names them (also after a failed run), then the
# listing. Only files named like a catalogue (0x, hexadecimal digits, ".err")
# are removed, whatever else the listing may hold.
#   cmake -DLIST=<listing> -P OxErrRemoveCatalogues.cmake
cmake_minimum_required(VERSION 3.16)
if(NOT DEFINED LIST)
    message(FATAL_ERROR "OxErrRemoveCatalogues.cmake: LIST is not set")
endif()

if(EXISTS "${LIST}")
    file(STRINGS "${LIST}" catalogues)
    foreach(catalogue IN LISTS catalogues)
        get_filename_component(name "${catalogue}" NAME)
        if(name MATCHES "^0x[0-9a-f]+\\.err$" AND NOT IS_DIRECTORY "${catalogue}")
            file(REMOVE "${catalogue}")
        endif()
    endforeach()
    file(REMOVE "${LIST}")
endif()
