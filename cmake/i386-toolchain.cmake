# 32-bit x86 build (long is 32 bits, as on the library's Windows target) with
# gcc -m32 and Debian's i386 Qt 5 unpacked into a folder by
# scripts/fetch-i386-qt.sh. Pass that folder as OXERR_I386_ROOT:
#   cmake -B build-i386 -DCMAKE_TOOLCHAIN_FILE=cmake/i386-toolchain.cmake \
#         -DOXERR_I386_ROOT=$PWD/build-i386-root
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)

if(NOT OXERR_I386_ROOT AND DEFINED ENV{OXERR_I386_ROOT})
    set(OXERR_I386_ROOT "$ENV{OXERR_I386_ROOT}")
endif()
if(NOT OXERR_I386_ROOT OR NOT EXISTS "${OXERR_I386_ROOT}/usr/lib/i386-linux-gnu/cmake/Qt5Core")
    message(FATAL_ERROR "OXERR_I386_ROOT must name a folder made by scripts/fetch-i386-qt.sh")
endif()
# try_compile projects see the same root.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES OXERR_I386_ROOT)

set(_libdirs "${OXERR_I386_ROOT}/usr/lib/i386-linux-gnu" "${OXERR_I386_ROOT}/lib/i386-linux-gnu")
# The flags are put in front of whatever the caller passes (a project
# configured with -DCMAKE_CXX_FLAGS= still builds 32-bit code). DT_RPATH (not
# RUNPATH) so that the folder also serves Qt's own dependencies (ICU, PCRE2,
# GLib), which the programs load indirectly.
set(_link "-m32 -Wl,--disable-new-dtags")
foreach(_dir ${_libdirs})
    string(APPEND _link " -Wl,-rpath-link,${_dir} -Wl,-rpath,${_dir}")
endforeach()
foreach(_lang C CXX)
    if(NOT CMAKE_${_lang}_FLAGS MATCHES "(^| )-m32( |$)")
        set(CMAKE_${_lang}_FLAGS "-m32 ${CMAKE_${_lang}_FLAGS}")
    endif()
endforeach()
foreach(_kind EXE SHARED MODULE)
    if(NOT CMAKE_${_kind}_LINKER_FLAGS MATCHES "disable-new-dtags")
        set(CMAKE_${_kind}_LINKER_FLAGS "${_link} ${CMAKE_${_kind}_LINKER_FLAGS}")
    endif()
endforeach()

# Libraries, headers and packages from the root first (and the machine's own 32-bit
# runtime from g++-multilib); programs from the machine.
set(CMAKE_FIND_ROOT_PATH "${OXERR_I386_ROOT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
list(APPEND CMAKE_PREFIX_PATH "${OXERR_I386_ROOT}/usr")
