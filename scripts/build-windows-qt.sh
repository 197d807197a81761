#!/bin/bash
# Builds Qt 5 Core and Test for 32-bit Windows (i686, MinGW-w64 with POSIX
# threads) from Debian's own qtbase source package, the version the machine's
# qtbase5-dev comes from, into BUILD_ROOT/qt5-win32-<qtbase version>-<compiler
# version>/ (bin/Qt5Core.dll, include/, lib/, mkspecs/, the host tools) and
# prints that folder. A folder with its completion marker is reused as it is.
# Apt reads the machine's Debian sources as deb-src through a configuration of
# its own (APT_CONFIG), so the machine's apt set-up stays untouched.
# Usage: scripts/build-windows-qt.sh BUILD_ROOT   (JOBS: parallel jobs, default nproc)
set -euo pipefail
root=$(realpath -m "$1")
jobs=${JOBS:-$(nproc)}
mingw=i686-w64-mingw32

qt_version=$(dpkg-query -W -f='${source:Version}' qtbase5-dev)
compiler_version=$(dpkg-query -W -f='${Version}' g++-mingw-w64-i686-posix)
prefix=$root/qt5-win32-$qt_version-$compiler_version
if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

work=$prefix.work
rm -rf "$work" "$prefix"
mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/apt/sources.list.d" \
    "$work/src" "$work/build" "$work/tools"
log=$work/log
echo "building Qt $qt_version for Windows into $prefix (log: $log)" >&2

# The source package: the machine's own sources, read as deb-src.
for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && sed 's/^Types:.*/Types: deb-src/' "$f" >"$work/apt/sources.list.d/$(basename "$f")"
done
if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list >"$work/apt/sources.list"
fi
touch "$work/apt/sources.list"
cat >"$work/apt/apt.conf" <<EOF
Dir::Etc::sourcelist "$work/apt/sources.list";
Dir::Etc::sourceparts "$work/apt/sources.list.d";
Dir::State::Lists "$work/apt/lists";
Dir::Cache "$work/apt/cache";
APT::Sandbox::User "root";
EOF
export APT_CONFIG=$work/apt/apt.conf
apt-get update -qq >>"$log" 2>&1
(cd "$work/src" && apt-get source -qq "qtbase-opensource-src=$qt_version" >>"$log" 2>&1)
src=$(find "$work/src" -mindepth 1 -maxdepth 1 -type d -name 'qtbase*' | head -n 1)
unset APT_CONFIG

# Qt's win32-g++ mkspec names the compilers by CROSS_COMPILE; this
# folder makes them the POSIX-thread ones (QtTest's watchdog is a
# std::thread), and the programs of one build share one libstdc++-6.dll.
for tool in gcc g++; do
    ln -s "$(command -v $mingw-$tool-posix)" "$work/tools/$mingw-$tool"
done
for tool in ar ranlib strip objcopy windres nm dlltool; do
    ln -s "$(command -v $mingw-$tool)" "$work/tools/$mingw-$tool"
done

# Core and Test only: no GUI, no system libraries of the machine (the ones
# Qt brings are compiled in). configure builds the host qmake.
cd "$work/build"
echo "configure" >&2
"$src/configure" -prefix "$prefix" -xplatform win32-g++ -device-option CROSS_COMPILE="$work/tools/$mingw-" \
    -release -shared -opensource -confirm-license -nomake examples -nomake tests \
    -no-gui -no-widgets -no-opengl -no-dbus -no-icu -no-openssl -no-zstd \
    -no-sql-sqlite -no-sql-odbc -no-sql-psql -no-sql-mysql \
    -qt-pcre -qt-zlib -qt-doubleconversion >>"$log" 2>&1 || { tail -n 40 "$log" >&2; exit 1; }
echo "make" >&2
# configure writes the top Makefile only; the one of src/ lets make build
# just Core, Test and qtmain, with the host tools they need.
(cd src && ../bin/qmake "$src/src/src.pro" -o Makefile) >>"$log" 2>&1
make -C src -j"$jobs" sub-corelib sub-testlib sub-winmain sub-rcc >>"$log" 2>&1 || { tail -n 40 "$log" >&2; exit 1; }
for dir in corelib testlib winmain tools/moc tools/rcc; do
    make -C "src/$dir" install >>"$log" 2>&1
done
install -m 755 bin/qmake "$prefix/bin/qmake"
# Qt5Core's CMake files name the mkspec's folder (qplatformdefs.h).
mkdir -p "$prefix/mkspecs"
cp -r "$src/mkspecs/win32-g++" "$src/mkspecs/common" "$prefix/mkspecs/"
[ -f "$prefix/bin/Qt5Core.dll" ] && [ -f "$prefix/bin/Qt5Test.dll" ]
touch "$prefix/.complete"
cd "$root"
rm -rf "$work"
echo "$prefix"
