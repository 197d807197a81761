#!/bin/bash
# Checks what the Windows DLL carries besides its export table:
# - its entry: the image's entry point is the MinGW runtime's DLL start-up,
#   which calls DllMain, and the DllMain linked in is the library's (the
#   runtime's own stand-in does nothing): it calls DisableThreadLibraryCalls.
#   That DllMain is not exported, check-exports.sh sees to;
# - its version resource: product version, file version and private build,
#   product name and file description as lines 2, 3 and 7 of the
#   version-identification text in the same file.
#   check-dll.sh OBJDUMP NM WINDRES DLL
set -euo pipefail
export LC_ALL=C
objdump_tool=$1 nm_tool=$2 windres_tool=$3 dll=$4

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
# The text's first line is what follows the marker up to the LF; the bytes
# before it on the same "line" are binary.
text=$({ grep -a -A6 '@(#) \$program_version_id:$' "$dll" || true; } | tr -d '\000')
line() { sed -n "$1p" <<<"$text"; }
if [ -z "$text" ]; then
    echo "$dll: no version-identification text"
    status=1
else
    resource=$("$windres_tool" -i "$dll" -O rc)
    for value in "ProductVersion|$(line 2)" "FileVersion|$(line 3)" "PrivateBuild|$(line 3)" \
        "ProductName|$(line 7)" "FileDescription|$(line 7)"; do
        if ! grep -qF "VALUE \"${value%%|*}\", \"${value#*|}\"" <<<"$resource"; then
            echo "$dll: the version resource lacks ${value%%|*} \"${value#*|}\""
            status=1
        fi
    done
fi

[ $status = 0 ] && echo "$(basename "$dll"): entry through DllMain, which turns off thread notifications; version resource $(line 3)"
exit $status
