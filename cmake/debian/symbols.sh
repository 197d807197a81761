#!/bin/bash
# Keeps the symbols file of a library package in step with the shared
# libraries in the package (dpkg-gensymbols reads their dynamic symbols).
#   symbols.sh check  PACKAGE.deb FILE   fails when the libraries export any
#                                        symbol or library that FILE lacks, or
#                                        lack any that it lists
#   symbols.sh update PACKAGE.deb FILE [DEV-PACKAGE]
#                                        writes FILE from the libraries; symbols
#                                        already listed keep their version, new
#                                        ones get the package's upstream version;
#                                        a new FILE names DEV-PACKAGE, the package
#                                        that builds against the library
# FILE is cmake/debian/<package>.symbols; the package ships it as its
# "symbols" control file. The members of Qt's QMap instantiations are marked
# (optional=templinst): the compiler may stop emitting one that nothing uses.
set -euo pipefail
export LC_ALL=C
mode=$1
deb=$2
file=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dpkg-deb -x "$deb" "$work/root"
package=$(dpkg-deb -f "$deb" Package)
version=$(dpkg-deb -f "$deb" Version)
version=${version%-*}

case $mode in
check)
    if [ ! -f "$file" ]; then
        echo "$package has no symbols file $file; make it with:" >&2
        echo "  bash $0 update $deb $file" >&2
        exit 1
    fi
    # -c4: any symbol or library added or lost fails. dpkg-gensymbols counts a
    # symbol as lost only when its version is older than the one given, so the
    # comparison is made as of a version just after the package's.
    if ! dpkg-gensymbols -p"$package" -v"$version+check" -P"$work/root" -I"$file" -O"$work/symbols" \
        -c4 >"$work/diff" 2>&1; then
        cat "$work/diff"
        echo "The exported symbols of $package differ from $file (+: as the library" \
            "exports them; #MISSING: listed, but no longer exported)." >&2
        echo "If the change of the interface is meant, update the file with:" >&2
        echo "  bash $0 update $deb $file" >&2
        exit 1
    fi
    echo "$package exports the symbols that $(basename "$file") lists" \
        "($(grep -c '^ ' "$file") symbols)"
    ;;
update)
    input=()
    [ -f "$file" ] && input=(-I"$file")
    dpkg-gensymbols -p"$package" -v"$version" -P"$work/root" "${input[@]}" -O"$work/symbols" \
        -c0 >/dev/null
    # The field "Build-Depends-Package" (dpkg-shlibdeps makes the dependency
    # at least as strict as the build's) follows the library's line.
    field=()
    if ! grep -q '^\* Build-Depends-Package:' "$work/symbols"; then
        if [ -z "${4:-}" ]; then
            echo "symbols.sh: a new symbols file needs DEV-PACKAGE" >&2
            exit 2
        fi
        field=(-e "1a * Build-Depends-Package: $4")
    fi
    sed -E "${field[@]}" -e 's/^ (_ZNK?4QMapI)/ (optional=templinst)\1/' "$work/symbols" >"$file"
    echo "wrote $file ($(grep -c '^ ' "$file") symbols)"
    ;;
*)
    echo "symbols.sh: unknown mode $mode (check or update)" >&2
    exit 2
    ;;
esac
