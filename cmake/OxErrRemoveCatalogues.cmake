# Removes the catalogues that the last run of an oxerr_add_catalogues() target
# wrote: the ones in LIST (a successful run) and in LIST.part (a failed one),
# then the two listings. Only files named like a catalogue (0x and eight
# hexadecimal digits, ".err") are removed, whatever else a listing may hold.
#   cmake -DLIST=<listing> -P OxErrRemoveCatalogues.cmake
cmake_minimum_required(VERSION 3.16)
if(NOT DEFINED LIST)
    message(FATAL_ERROR "OxErrRemoveCatalogues.cmake: LIST is not set")
endif()

foreach(listing "${LIST}" "${LIST}.part")
    if(NOT EXISTS "${listing}")
        continue()
    endif()
    file(STRINGS "${listing}" catalogues)
    foreach(catalogue IN LISTS catalogues)
        get_filename_component(name "${catalogue}" NAME)
        if(name MATCHES "^0x[0-9a-f]+\\.err$" AND NOT IS_DIRECTORY "${catalogue}")
            file(REMOVE "${catalogue}")
        endif()
    endforeach()
    file(REMOVE "${listing}")
endforeach()
