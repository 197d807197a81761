# 32-bit Windows (i686) with Debian's MinGW-w64 cross compiler
# (g++-mingw-w64-i686), the library's own target platform.
#
# Qt: a Windows Qt 5 named by Qt5_DIR or CMAKE_PREFIX_PATH, or, on a machine
# without one, the folder made by scripts/fetch-i386-qt.sh as OXERR_I386_ROOT.
# Then cmake/mingw-qt5/ stands in for Qt5Core: Debian's Qt headers and an
# import library for Qt5Core.dll made from the names that Debian's i386
# libQt5Core.so.5 exports. What links against it runs only with a Windows Qt.
#   cmake -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686-toolchain.cmake \
#         -DOXERR_I386_ROOT=$PWD/build-i386-root
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(_mingw i686-w64-mingw32)
set(CMAKE_C_COMPILER ${_mingw}-gcc)
set(CMAKE_CXX_COMPILER ${_mingw}-g++)
set(CMAKE_RC_COMPILER ${_mingw}-windres)
set(CMAKE_DLLTOOL ${_mingw}-dlltool)

if(NOT OXERR_I386_ROOT AND DEFINED ENV{OXERR_I386_ROOT})
    set(OXERR_I386_ROOT "$ENV{OXERR_I386_ROOT}")
endif()
# try_compile projects see the same root.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES OXERR_I386_ROOT)
if(OXERR_I386_ROOT AND NOT Qt5_DIR)
    set(Qt5_DIR "${CMAKE_CURRENT_LIST_DIR}/mingw-qt5" CACHE PATH "Qt5 package for MinGW")
endif()

# Libraries and headers of the MinGW runtime only, never the machine's own;
# packages also from CMAKE_PREFIX_PATH (an installed OxErr, a Windows Qt);
# programs from the machine.
set(CMAKE_FIND_ROOT_PATH /usr/${_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
