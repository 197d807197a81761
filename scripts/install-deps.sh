#!/bin/bash
# Installs what a fresh Debian 12 machine lacks to build and test oxerr.
# Usage: scripts/install-deps.sh [EXTRA-PACKAGE...]
set -euo pipefail

packages=(g++ make cmake qtbase5-dev qtbase5-dev-tools binutils "$@")

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
