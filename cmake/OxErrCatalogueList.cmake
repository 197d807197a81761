# oxerr_read_catalogue_list(<file> <variable>): the paths of a listing that
# `oxerr compile --list` wrote, one a line, as a CMake list. The file is read
# whole and split at line feeds only: file(STRINGS) would also split at every
# byte that is not ASCII, and so cut a path with an "ä" in two.
function(oxerr_read_catalogue_list file variable)
    set(paths)
    if(EXISTS "${file}")
        file(READ "${file}" content)
        # A ";" in a path stays part of it.
        string(REPLACE ";" "\\;" content "${content}")
        string(REPLACE "\n" ";" lines "${content}")
        foreach(line IN LISTS lines)
            if(NOT line STREQUAL "")
                list(APPEND paths "${line}")
            endif()
        endforeach()
    endif()
    set(${variable} "${paths}" PARENT_SCOPE)
endfunction()
