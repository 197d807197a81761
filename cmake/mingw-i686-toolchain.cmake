# 32-bit Windows (i686) with Debian's MinGW-w64 cross compiler, its POSIX
# thread variant (g++-mingw-w64-i686-posix): the library's own target platform.
# A Windows Qt 5 is named by OXERR_WINDOWS_QT (the folder that
# scripts/build-windows-qt.sh builds), Qt5_DIR or CMAKE_PREFIX_PATH; its
# programs run under Wine through scripts/wine-run.sh:
#   cmake -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686-toolchain.cmake \
#         -DOXERR_WINDOWS_QT=$PWD/build/qt5-win32-... \
#         "-DCMAKE_CROSSCOMPILING_EMULATOR=$PWD/scripts/wine-run.sh;DLL-FOLDERS"
# Qt must be built with the same compiler: each variant of MinGW-w64 ships a
# libstdc++-6.dll of its own.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(_mingw i686-w64-mingw32)
set(CMAKE_C_COMPILER ${_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${_mingw}-windres)
set(CMAKE_DLLTOOL ${_mingw}-dlltool)

if(NOT OXERR_WINDOWS_QT AND DEFINED ENV{OXERR_WINDOWS_QT})
    set(OXERR_WINDOWS_QT "$ENV{OXERR_WINDOWS_QT}")
endif()
# try_compile projects see the same Qt.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES OXERR_WINDOWS_QT)
if(OXERR_WINDOWS_QT)
    list(APPEND CMAKE_PREFIX_PATH "${OXERR_WINDOWS_QT}")
endif()

# Libraries and headers of the MinGW runtime only, never the machine's own;
# packages also from CMAKE_PREFIX_PATH (an installed OxErr, the Windows Qt);
# programs from the machine.
set(CMAKE_FIND_ROOT_PATH /usr/${_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
