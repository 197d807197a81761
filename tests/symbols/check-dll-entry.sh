#!/bin/bash
# Checks the entry of the Windows DLL: the image's entry point is the MinGW
# runtime's DLL start-up, which calls DllMain, and the DllMain linked in is
# the library's (the runtime's own stand-in does nothing): it calls
# DisableThreadLibraryCalls. That DllMain is not exported, check-exports.sh
# sees to.
#   check-dll-entry.sh OBJDUMP NM DLL
set -euo pipefail
export LC_ALL=C
objdump_tool=$1
nm_tool=$2
dll=$3

header=$("$objdump_tool" -p "$dll")
entry=$(awk '$1 == "AddressOfEntryPoint" { print $2 }' <<<"$header")
base=$(awk '$1 == "ImageBase" { print $2 }' <<<"$header")
symbols=$("$nm_tool" "$dll")
address() { awk -v name="$1" '$3 == name { print $1 }' <<<"$symbols"; }
startup=$(address _DllMainCRTStartup@12)
# The import address slot that a call of DisableThreadLibraryCalls goes through.
slot=$(address __imp__DisableThreadLibraryCalls@4)

status=0
if [ -z "$entry" ] || [ -z "$base" ] || [ -z "$startup" ]; then
    echo "$dll: no entry point or no _DllMainCRTStartup@12 in its symbol table (stripped?)"
    status=1
elif [ $((0x$entry + 0x$base)) != $((0x$startup)) ]; then
    echo "$dll: the entry point 0x$entry is not the runtime's _DllMainCRTStartup@12"
    status=1
fi
if [ -z "$(address _DllMain@12)" ]; then
    echo "$dll: no DllMain (extern \"C\" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID))"
    status=1
elif [ -z "$slot" ] || ! "$objdump_tool" -d --disassemble=_DllMain@12 "$dll" \
    | grep -Eqi "call +\*0x$(printf %x $((0x$slot)))\b"; then
    echo "$dll: its DllMain does not call DisableThreadLibraryCalls (the runtime's stand-in?)"
    status=1
fi
[ $status = 0 ] && echo "$(basename "$dll"): entry through DllMain, which turns off thread notifications"
exit $status
