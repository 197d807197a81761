#!/bin/bash
# Installs what a fresh Debian 12 machine lacks to build and test oxerr.
# Usage: scripts/install-deps.sh [EXTRA-PACKAGE...]
set -euo pipefail

# help2man makes the manual page oxerr(1) from the tool's help, pandoc the page
# oxerr-header(5) from docs/header-format.md.
packages=(g++ make cmake qtbase5-dev qtbase5-dev-tools binutils help2man pandoc "$@")

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

# g++-multilib and Wine's 32-bit half (wine32:i386) pull in 32-bit C
# libraries; they must be of the installed glibc's version, or apt would
# upgrade the machine's own glibc with them.
# Asked of the machine's own architecture: with i386 added, a bare libc6
# names both and gives both versions.
glibc=$(dpkg-query -W -f='${Version}' "libc6:$(dpkg --print-architecture)")
for p in "${missing[@]}"; do
    case $p in
    g++-multilib)
        for lib in libc6-i386 libc6-dev-i386 libc6-x32 libc6-dev-x32; do
            missing+=("$lib=$glibc")
        done
        ;;
    *:i386)
        if ! dpkg --print-foreign-architectures | grep -qx i386; then
            $sudo dpkg --add-architecture i386
        fi
        missing+=("libc6:i386=$glibc")
        ;;
    esac
done
echo "installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
