#!/bin/bash
# Unpacks Debian's i386 Qt 5 Core and Test (headers, CMake files, libraries
# and the libraries they need) into one folder, for the 32-bit build.
# The packages are only downloaded and extracted with dpkg-deb -x: installing
# them through apt would replace many of the machine's own amd64 packages.
# Usage: scripts/fetch-i386-qt.sh ROOT
set -euo pipefail
root=$(realpath -m "$1")
stamp="$root/.complete"
[ -f "$stamp" ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $sudo dpkg --add-architecture i386
fi
# The i386 package lists are needed for the downloads alone.
if ! apt-cache show libqt5core5a:i386 >/dev/null 2>&1; then
    $sudo apt-get update -qq
fi

packages=(libqt5core5a libqt5test5 qtbase5-dev qt5-qmake libdouble-conversion3 libglib2.0-0 libicu72
          libpcre2-16-0 libpcre2-8-0 libzstd1 zlib1g libffi8 libmount1 libblkid1 libselinux1)
download="$root.debs"
mkdir -p "$download" "$root"
(cd "$download" && apt-get download -qq -o APT::Sandbox::User=root "${packages[@]/%/:i386}")
for deb in "$download"/*.deb; do
    dpkg-deb -x "$deb" "$root"
done

# Qt's CMake files expect their tools (moc, rcc, qmake) inside the root; the
# build runs the machine's own amd64 tools, which write the same code for any
# target (qtbase5-dev-tools).
mkdir -p "$root/usr/lib/qt5/bin" "$root/usr/lib/i386-linux-gnu/qt5/bin"
for tool in moc rcc qdbuscpp2xml qdbusxml2cpp; do
    ln -sf "/usr/lib/qt5/bin/$tool" "$root/usr/lib/qt5/bin/$tool"
done
ln -sf /usr/lib/qt5/bin/qmake "$root/usr/lib/i386-linux-gnu/qt5/bin/qmake"
touch "$stamp"
