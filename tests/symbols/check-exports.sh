#!/bin/bash
# Compares the exported symbols of the built library with its exported
# interface: fails on any symbol outside it and on any member that is missing.
#   check-exports.sh elf NM LIBRARY DIR     the dynamic symbol table of an ELF library
#   check-exports.sh pe OBJDUMP LIBRARY DIR the export table of a Windows DLL
# DIR holds the two expected-*.txt lists.
set -euo pipefail
export LC_ALL=C
format=$1
tool=$2
library=$3
dir=$4

instantiations=("long|QString" "unsigned int|OxErrSymbolText" "unsigned int|OxErrSubModule")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One demangled name per symbol, duplicates kept (constructor variants).
elf_symbols() {
    "$tool" -D --defined-only -C "$library" | sed -E 's/^[0-9a-fA-F]* +[A-Za-z] +//'
}
pe_symbols() {
    # The name table lists the mangled names without the leading underscore
    # of i686 symbols, as an ELF library has them.
    "$tool" -p "$library" | sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' \
        | awk '/^[[:space:]]*\[ *[0-9]+\]/ { print $NF }' | c++filt -n
}
# Which count of expected-qmap-members.txt applies.
case $format in
elf) map_column=1 ;;
pe) map_column=2 ;;
*)
    echo "check-exports.sh: unknown format $format (elf or pe)" >&2
    exit 2
    ;;
esac
"${format}_symbols" | sort >"$work/actual"
[ -s "$work/actual" ] || { echo "no exported symbols read from $library"; exit 1; }

counted() { grep -v '^#' "$1" | sort; }

status=0
grep -v '^QMap<' "$work/actual" | uniq -c | sed 's/^ *//' | sort >"$work/actual-classes"
counted "$dir/expected-classes.txt" >"$work/expected-classes"
if ! diff "$work/expected-classes" "$work/actual-classes" >"$work/diff"; then
    echo "Class members, tables and free functions differ (< expected, > exported):"
    grep '^[<>]' "$work/diff"
    status=1
fi

: >"$work/known-prefixes"
for pair in "${instantiations[@]}"; do
    key=${pair%|*}
    value=${pair#*|}
    prefix="QMap<$key, $value>::"
    echo "$prefix" >>"$work/known-prefixes"
    awk -v p="$prefix" 'index($0, p) == 1' "$work/actual" | uniq -c | sed 's/^ *//' \
        | sort >"$work/actual-map"
    grep -v '^#' "$dir/expected-qmap-members.txt" \
        | awk -v column=$map_column '$column > 0 {
              print $column " " substr($0, length($1) + length($2) + 3) }' \
        | sed "s/@K@/$key/g; s/@V@/$value/g" | sort >"$work/expected-map"
    missing=$(comm -23 "$work/expected-map" "$work/actual-map")
    if [ -n "$missing" ]; then
        echo "Members of QMap<$key, $value> missing:"
        echo "$missing"
        status=1
    fi
    extra=$(comm -13 "$work/expected-map" "$work/actual-map")
    if [ -n "$extra" ]; then
        echo "Note: further members of QMap<$key, $value> (allowed):"
        echo "$extra"
    fi
done

# Every QMap symbol must be a member of one of the three instantiations.
stray=$(grep '^QMap<' "$work/actual" | awk 'NR == FNR { prefixes[++n] = $0; next }
    { for (i = 1; i <= n; ++i) if (index($0, prefixes[i]) == 1) next; print }' \
    "$work/known-prefixes" - || true)
if [ -n "$stray" ]; then
    echo "Exported QMap symbols outside the three instantiations:"
    echo "$stray"
    status=1
fi

[ $status = 0 ] && echo "$(basename "$library") exports exactly its interface ($(wc -l <"$work/actual") symbols)"
exit $status
