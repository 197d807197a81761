# Qt5Core for the MinGW i686 build on a machine without a Windows Qt: the
# target Qt5::Core with Debian's Qt headers from OXERR_I386_ROOT and an import
# library for Qt5Core.dll. dlltool makes that import library from a module
# definition that lists every name Debian's i386 libQt5Core.so.5 exports
# (i686 MinGW and i386 Linux mangle C++ names alike), so linking fails on
# anything Qt does not export. No Qt5Core.dll exists: what links against
# this target cannot run here.
# Only the Core component is provided.
foreach(_component ${Qt5_FIND_COMPONENTS})
    if(NOT _component STREQUAL "Core")
        set(Qt5_FOUND FALSE)
        set(Qt5_NOT_FOUND_MESSAGE "The MinGW stand-in for Qt 5 has only Qt5Core, not Qt5${_component}")
        return()
    endif()
endforeach()
if(TARGET Qt5::Core)
    set(Qt5_FOUND TRUE)
    set(Qt5Core_FOUND TRUE)
    return()
endif()

set(_qt5_include "${OXERR_I386_ROOT}/usr/include/i386-linux-gnu/qt5")
set(_qt5_library "${OXERR_I386_ROOT}/usr/lib/i386-linux-gnu/libQt5Core.so.5")
if(NOT EXISTS "${_qt5_include}/QtCore/qglobal.h" OR NOT EXISTS "${_qt5_library}")
    set(Qt5_FOUND FALSE)
    set(Qt5_NOT_FOUND_MESSAGE "OXERR_I386_ROOT must name a folder made by scripts/fetch-i386-qt.sh")
    return()
endif()

# The names come from the machine's nm (it reads the ELF file), the import
# library from the cross dlltool.
find_program(OXERR_HOST_NM NAMES nm)
if(CMAKE_DLLTOOL)
    set(_qt5_dlltool "${CMAKE_DLLTOOL}")
else()
    find_program(_qt5_dlltool NAMES i686-w64-mingw32-dlltool dlltool)
endif()

set(_qt5_out "${CMAKE_BINARY_DIR}/qt5core-mingw")
set(_qt5_def "${_qt5_out}/Qt5Core.def")
set(_qt5_implib "${_qt5_out}/libQt5Core.dll.a")
if(NOT EXISTS "${_qt5_implib}" OR "${_qt5_library}" IS_NEWER_THAN "${_qt5_implib}"
   OR "${CMAKE_CURRENT_LIST_FILE}" IS_NEWER_THAN "${_qt5_implib}")
    execute_process(COMMAND "${OXERR_HOST_NM}" -D --defined-only "${_qt5_library}"
                    OUTPUT_VARIABLE _qt5_symbols RESULT_VARIABLE _qt5_result)
    if(NOT _qt5_result EQUAL 0)
        message(FATAL_ERROR "${OXERR_HOST_NM} cannot read ${_qt5_library}")
    endif()
    # "ADDRESS TYPE NAME@@VERSION": functions (T, W, i) as they are, objects
    # as DATA (imported through their __imp_ pointer only); the version
    # nodes (A) are no symbols. dlltool of the i686 target adds the leading
    # underscore of the platform's C names to each symbol; the DLL's export
    # names are the ones listed.
    string(REGEX MATCHALL "[^\n]+" _qt5_lines "${_qt5_symbols}")
    set(_qt5_exports "LIBRARY Qt5Core.dll\nEXPORTS\n")
    foreach(_line IN LISTS _qt5_lines)
        if(_line MATCHES "^[0-9a-fA-F]* ([A-Za-z]) ([^@ ]+)")
            set(_type "${CMAKE_MATCH_1}")
            set(_name "${CMAKE_MATCH_2}")
            # C's FILE is struct _IO_FILE in glibc and struct _iobuf in
            # the Windows C run-time (QTextStream(FILE*), QFile::open(FILE*)).
            string(REPLACE "8_IO_FILE" "6_iobuf" _name "${_name}")
            if(_type MATCHES "^[TWi]$")
                string(APPEND _qt5_exports "${_name}\n")
            elseif(NOT _type STREQUAL "A")
                string(APPEND _qt5_exports "${_name} DATA\n")
            endif()
        endif()
    endforeach()
    file(MAKE_DIRECTORY "${_qt5_out}")
    file(WRITE "${_qt5_def}" "${_qt5_exports}")
    execute_process(COMMAND "${_qt5_dlltool}" --input-def "${_qt5_def}" --dllname Qt5Core.dll
                            --output-lib "${_qt5_implib}"
                    RESULT_VARIABLE _qt5_result ERROR_VARIABLE _qt5_error)
    if(NOT _qt5_result EQUAL 0)
        file(REMOVE "${_qt5_implib}")
        message(FATAL_ERROR "${_qt5_dlltool} failed on ${_qt5_def}:\n${_qt5_error}")
    endif()
endif()

# The properties Qt's own Qt5CoreConfig.cmake gives the target on Windows.
add_library(Qt5::Core SHARED IMPORTED)
set_target_properties(Qt5::Core PROPERTIES
    IMPORTED_IMPLIB "${_qt5_implib}"
    IMPORTED_LOCATION "${_qt5_out}/Qt5Core.dll"
    INTERFACE_INCLUDE_DIRECTORIES "${_qt5_include};${_qt5_include}/QtCore"
    INTERFACE_COMPILE_DEFINITIONS "QT_CORE_LIB;$<$<NOT:$<CONFIG:Debug>>:QT_NO_DEBUG>"
    INTERFACE_QT_MAJOR_VERSION 5)
set_property(TARGET Qt5::Core APPEND PROPERTY COMPATIBLE_INTERFACE_STRING QT_MAJOR_VERSION)

set(Qt5Core_VERSION "${Qt5_VERSION}")
set(Qt5Core_VERSION_STRING "${Qt5_VERSION}")
set(Qt5Core_INCLUDE_DIRS "${_qt5_include};${_qt5_include}/QtCore")
set(Qt5Core_LIBRARIES Qt5::Core)
set(Qt5Core_FOUND TRUE)
set(Qt5_FOUND TRUE)
