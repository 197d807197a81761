#!/bin/bash
# Builds oxerr in every configuration CI checks and runs its tests there:
#   format    every C++ file as .clang-format lays it out (nothing is changed)
#   normal    warnings as errors; the whole test suite, with the browser test
#             of the reference page (chromium, node and npm are installed) and
#             the SARIF logs validated (ajv and the SARIF multitool from npm)
#   anyday    a build dated early in a month, built and tested as an
#             unprivileged user from a copy of the tree that must stay as it
#             was; the suite under faketime at the leap day's and the year's
#             last seconds, in Turkish at UTC+14 and in German
#   packages  the Debian packages (CPack) of the normal build: lintian (no
#             error, no warning), each library's exported symbols against its
#             symbols file (cmake/debian/*.symbols); unpacked with dpkg-deb -x
#             into an empty root, the consumer project and the README's
#             pkg-config line build against that root alone; oxerr(1) and
#             oxerr-header(5) render with man -l without a warning and hold
#             their sections
#   sanitize  AddressSanitizer + UndefinedBehaviorSanitizer; the whole suite
#   fuzz      the libFuzzer targets (clang, ASan + UBSan), each run for a
#             bounded time (35 s: about six minutes for the ten) on a copy of
#             its committed corpus; a crash, a sanitizer report, a hang
#             (10 s), a single allocation of more than 64 MiB or more than
#             2 GiB in use fails the step
#   tsan      ThreadSanitizer; the tests that use the library from threads
#   valgrind  memcheck over the test programs of the normal build
#   i386      32-bit x86 (long is 32 bits) against Debian's i386 Qt 5,
#             unpacked into build/i386-root; the whole suite
#   windows   32-bit Windows (MinGW-w64) against Qt 5 Core and Test for
#             Windows, built from Debian's qtbase source into
#             build/qt5-win32-<qtbase version>-<compiler version> (reused when
#             there); the DLL's export table, entry and version resource; the
#             whole suite under Wine, the consumer program included
# Every step runs, also after one has failed; the last line names each step
# with its result and time, and the total (exit status 1 if any failed).
# Environment: OXERR_STEPS (default: all of the above, in this order),
# OXERR_FUZZ_SECONDS (default 35, per fuzz target) and OXERR_BUILD_ROOT (the
# folder of the build trees, default build).
set -euo pipefail
cd "$(dirname "$0")/.."

steps=${OXERR_STEPS:-"format normal anyday packages sanitize fuzz tsan valgrind i386 windows"}
# Per fuzz target: the eleven together fuzz for about six and a half minutes,
# which keeps the whole run well inside CI's time on two cores; their corpora
# start each run from the coverage of long ones.
fuzz_seconds=${OXERR_FUZZ_SECONDS:-35}
build=${OXERR_BUILD_ROOT:-build}
jobs=$(nproc)

# qttools5-dev-tools: Qt's lrelease and lconvert, which the translation tests
# run; qttools5-dev: their CMake package Qt5LinguistTools (1.2 MB, with Qt's GUI
# and designer libraries and qdoc among their dependencies). libext2fs-dev,
# libkrb5-dev, comerr-dev and mingw-w64-common: real C error headers, whose
# every define the header model's test has gcc -m32 (g++-multilib) judge.
scripts/install-deps.sh clang clang-format libclang-rt-14-dev valgrind g++-multilib git \
    dpkg-dev file pkgconf man-db qttools5-dev-tools qttools5-dev \
    libext2fs-dev libkrb5-dev comerr-dev mingw-w64-common

configure() {
    local dir=$1
    shift
    cmake -S . -B "$dir" -DOXERR_WARNINGS_AS_ERRORS=ON "$@" >/dev/null
}

run_build() {
    local dir=$1
    shift
    echo "== build $dir"
    configure "$dir" "$@"
    cmake --build "$dir" -j"$jobs"
    echo "== test $dir"
    ctest --test-dir "$dir" --output-on-failure -j"$jobs"
}

step_format() {
    echo "== format"
    git ls-files -z '*.cpp' '*.h' '*.h.in' | xargs -0 clang-format --dry-run --Werror
}

# No test runner: the valgrind step sets one on this build for its run. The
# prefix /usr puts the libraries into Debian's multiarch directory, as the
# packages made from this build need.
normal_args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CROSSCOMPILING_EMULATOR=
             -DCMAKE_INSTALL_PREFIX=/usr)

# The normal build also runs the browser test of the reference page: Debian's
# chromium, driven by puppeteer-core that npm installs into the build tree
# from the committed package-lock.json (no browser is downloaded); the SARIF
# test, whose validators (ajv, ajv-formats, the SARIF multitool) npm installs
# the same way; and gcc -m32, which judges the header model and fix on real C
# headers. There all must run, not be skipped.
step_normal() {
    local dir=$build/ci-normal
    scripts/install-deps.sh chromium poppler-utils fonts-dejavu-core
    command -v npm >/dev/null || scripts/install-deps.sh nodejs npm
    echo "== build $dir"
    configure "$dir" "${normal_args[@]}"
    cmake --build "$dir" -j"$jobs"
    PUPPETEER_SKIP_DOWNLOAD=1 cmake --build "$dir" --target oxerr_browser_modules
    cmake --build "$dir" --target oxerr_sarif_modules
    echo "== test $dir"
    OXERR_REQUIRE_BROWSER_TEST=1 OXERR_REQUIRE_SARIF_TEST=1 OXERR_REQUIRE_C_ORACLE=1 \
        ctest --test-dir "$dir" --output-on-failure -j"$jobs"
}

# The calendar, the language and the user must not matter. A build dated 6
# February (SOURCE_DATE_EPOCH: a day of one digit) is made and tested by an
# unprivileged user (nobody, when the script runs as root) from a copy of the
# tree, which must be left as it was. The suite runs under Debian's faketime
# at the leap day's last seconds in Turkish at UTC+14, and at the year's last
# seconds in German; the tests that drive a build tool (label buildtool), which
# a faked clock misleads, run on the real clock in Turkish.
step_anyday() {
    scripts/install-deps.sh faketime locales
    local work user=()
    work=$(mktemp -d /tmp/oxerr-anyday.XXXXXX)
    chmod 755 "$work"
    mkdir -p "$work/src" "$work/home" "$work/locales"
    # Tracked files as they are in the working tree.
    git ls-files -z | tar --null -T - -cf - | tar -xf - -C "$work/src"
    # Locales of the step's own: the machine's set stays as it is.
    local locale
    for locale in tr_TR de_DE; do
        localedef -i $locale -f UTF-8 "$work/locales/$locale.UTF-8"
    done
    if [ "$(id -u)" -eq 0 ]; then
        chown -R nobody:nogroup "$work/src" "$work/home"
        mkdir "$work/build" && chown nobody:nogroup "$work/build"
        user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    fi
    as_tester() {
        "${user[@]}" env -u LANGUAGE HOME="$work/home" LOCPATH="$work/locales" "$@"
    }
    (cd "$work/src" && find . -printf '%p %s %T@\n' | sort) >"$work/tree.before"
    echo "== build $work/build (dated $(date -u -d @1801900800 '+%b %-d %Y'), as $(as_tester id -un))"
    as_tester SOURCE_DATE_EPOCH=1801900800 cmake -S "$work/src" -B "$work/build" \
        -DOXERR_WARNINGS_AS_ERRORS=ON -DCMAKE_BUILD_TYPE=Release >/dev/null
    as_tester cmake --build "$work/build" -j"$jobs"
    # The files' own times, as the kernel keeps them; one clock for every
    # process of the run.
    local faked=(NO_FAKE_STAT=1 FAKETIME_DONT_RESET=1 faketime)
    echo "== test $work/build at 2028-02-29 23:59:50 UTC+14, tr_TR.UTF-8"
    as_tester LC_ALL=tr_TR.UTF-8 TZ='<+14>-14' "${faked[@]}" '2028-02-29 23:59:50' \
        ctest --test-dir "$work/build" --output-on-failure -j"$jobs" -LE buildtool
    echo "== test $work/build at 2027-12-31 23:59:58 UTC, de_DE.UTF-8"
    as_tester LC_ALL=de_DE.UTF-8 TZ=UTC "${faked[@]}" '2027-12-31 23:59:58' \
        ctest --test-dir "$work/build" --output-on-failure -j"$jobs" -LE buildtool
    echo "== test $work/build, the build tool's tests, tr_TR.UTF-8"
    as_tester LC_ALL=tr_TR.UTF-8 ctest --test-dir "$work/build" --output-on-failure -j"$jobs" -L buildtool
    (cd "$work/src" && find . -printf '%p %s %T@\n' | sort) >"$work/tree.after"
    if ! diff "$work/tree.before" "$work/tree.after"; then
        echo "the build or the tests changed the source tree (above); left in $work" >&2
        return 1
    fi
    rm -rf "$work"
}

step_packages() {
    local dir=$build/ci-normal root=$build/packages-root deb
    scripts/install-deps.sh lintian
    echo "== packages of $dir"
    # Configured once only: each configure stamps a new build time into the
    # version text, and everything would be linked again.
    [ -f "$dir/CMakeCache.txt" ] || configure "$dir" "${normal_args[@]}"
    cmake --build "$dir" -j"$jobs"
    rm -rf "$dir/packages" "$root"
    (cd "$dir" && cpack -G DEB >/dev/null)
    mkdir -p "$root"
    for deb in "$dir"/packages/*.deb; do
        echo "-- $(basename "$deb")"
        dpkg-deb --info "$deb" | grep -E '^ (Package|Version|Section|Depends|Architecture):'
        dpkg-deb -x "$deb" "$root"
    done
    echo "== symbols files"
    for deb in "$dir"/packages/*.deb; do
        # grep reads all of its input: with -q it could cut tar's pipe.
        if dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -x './shlibs' >/dev/null; then
            bash cmake/debian/symbols.sh check "$deb" "cmake/debian/$(dpkg-deb -f "$deb" Package).symbols"
        fi
    done
    echo "== lintian"
    # Experimental, informational and pedantic tags shown too; an error or a
    # warning fails the step.
    lintian -EvIL +pedantic --fail-on error,warning "$dir"/packages/*.deb
    # Each page renders without a warning of man's and holds its sections.
    local page text section
    for page in man1/oxerr.1 man5/oxerr-header.5; do
        echo "== man -l $page"
        text=$dir/packages/$(basename $page).txt
        MANWIDTH=80 MANPAGER=cat man --warnings -l "$root/usr/share/man/$page.gz" >"$text" \
            2>"$text.warnings"
        if [ -s "$text.warnings" ]; then
            cat "$text.warnings"
            echo "$page: man warns" >&2
            return 1
        fi
        head -n 6 "$text"
    done
    has() {
        grep -q "$2" "$dir/packages/$1.txt" || { echo "$1 lacks: $2" >&2; return 1; }
    }
    for section in "EXIT STATUS" ENVIRONMENT FILES EXAMPLES "SEE ALSO" "HEADER FORMAT"; do
        has oxerr.1 "^$section\$"
    done
    has oxerr.1 'oxerr compile \[-o DIR\]'
    has oxerr.1 '^ *//\*\*ModuleCode:'
    has oxerr-header.5 '^MARKERS$'
    has oxerr-header.5 '^PITFALLS, AND WHAT THE TOOL SAYS$'
    has oxerr-header.5 '^ *//\*\*ErrBeginSubModules'
    # As a user opens it: by name, from the installed pages.
    MANPATH="$root/usr/share/man" MANPAGER=cat man 5 oxerr-header >"$dir/packages/man5.txt"
    has man5 '//\*\*ModuleCode:HEX'
    echo "== consumer against $root"
    cmake -DPREFIX="$PWD/$root/usr" -DWORK_DIR="$PWD/$dir/packages/consumer" \
        -DPROJECT_DIR="$PWD/tests/consumer/project" -DEXAMPLE="$PWD/examples/axis_errors.h" \
        -DGENERATOR="Unix Makefiles" -DCXX_COMPILER=c++ -DNM=nm \
        -P tests/consumer/run-consumer.cmake
    echo "== the README's pkg-config build against $root"
    bash tests/consumer/readme-pkgconfig.sh README.md "$root" "$dir/packages/readme"
}

step_sanitize() {
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
        UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        run_build $build/ci-sanitize -DCMAKE_BUILD_TYPE=Debug -DOXERR_SANITIZE=ON
}

step_fuzz() {
    local dir=$build/ci-fuzz
    echo "== build $dir"
    # Without the program: the fuzz build makes the tool's libraries that its
    # targets link.
    CC=clang CXX=clang++ configure "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DOXERR_BUILD_FUZZERS=ON -DOXERR_SANITIZE=ON -DBUILD_TESTING=OFF -DOXERR_BUILD_TOOLS=OFF
    cmake --build "$dir" -j"$jobs"
    local name work names
    # The fuzz build writes the list of its targets (fuzz/targets.cmake).
    mapfile -t names <"$dir/fuzz/targets.txt"
    for name in "${names[@]}"; do
        work=$dir/run/$name
        rm -rf "$work"
        mkdir -p "$work/corpus"
        cp fuzz/corpus/"$name"/* "$work/corpus/"
        # The example headers seed the header parser without being copied into
        # the committed corpus.
        if [ "$name" = headerparser ]; then cp examples/*.h "$work/corpus/"; fi
        echo "== fuzz $name for ${fuzz_seconds}s"
        if ! ASAN_OPTIONS=detect_leaks=1 \
            UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
            "$dir/fuzz/fuzz_$name" -max_total_time="$fuzz_seconds" -rss_limit_mb=2048 \
            -malloc_limit_mb=64 -timeout=10 -print_final_stats=1 -artifact_prefix="$work/" "$work/corpus" \
            >"$work/log" 2>&1; then
            tail -n 60 "$work/log"
            echo "fuzz target $name failed; the input is in $work/" >&2
            return 1
        fi
        grep -E "^stat::number_of_executed_units|^stat::peak_rss_mb" "$work/log"
    done
}

step_tsan() {
    local dir=$build/ci-tsan
    echo "== build $dir"
    configure "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOXERR_TSAN=ON
    cmake --build "$dir" -j"$jobs"
    echo "== test $dir (threads)"
    TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/scripts/tsan-qt5.supp \
        ctest --test-dir "$dir" --output-on-failure -j"$jobs" -R threads
}

step_valgrind() {
    local dir=$build/ci-normal
    [ -f "$dir/CMakeCache.txt" ] || step_normal
    echo "== valgrind memcheck over $dir"
    # Every test program runs under memcheck; any error or definite leak fails
    # it. Qt uses its own event dispatcher instead of GLib's (whose per-thread
    # contexts stay allocated at exit) and no JIT for regular expressions
    # (memcheck cannot follow generated code).
    configure "$dir" "-DCMAKE_CROSSCOMPILING_EMULATOR=valgrind;--error-exitcode=1;--leak-check=full;--errors-for-leak-kinds=definite;--show-leak-kinds=definite;--suppressions=$PWD/scripts/valgrind-qt5.supp;--quiet"
    QT_NO_GLIB=1 QT_ENABLE_REGEXP_JIT=0 \
        ctest --test-dir "$dir" --output-on-failure -j"$jobs" \
        -E "installed_package_consumer|exported_symbols"
    configure "$dir" -DCMAKE_CROSSCOMPILING_EMULATOR=
}

step_i386() {
    local dir=$build/ci-i386 root=$PWD/$build/i386-root
    echo "== fetch $root"
    scripts/fetch-i386-qt.sh "$root"
    echo "== build $dir"
    configure "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/i386-toolchain.cmake" -DOXERR_I386_ROOT="$root"
    if ! grep -q 'set(CMAKE_CXX_SIZEOF_DATA_PTR "4")' "$dir"/CMakeFiles/*/CMakeCXXCompiler.cmake; then
        echo "$dir is not a 32-bit build" >&2
        return 1
    fi
    cmake --build "$dir" -j"$jobs"
    echo "== test $dir"
    ctest --test-dir "$dir" --output-on-failure -j"$jobs"
}

step_windows() {
    local dir=$build/ci-windows mingw=i686-w64-mingw32 qt
    scripts/install-deps.sh g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix \
        binutils-mingw-w64-i686 dpkg-dev perl wine wine32:i386
    echo "== Qt for Windows"
    qt=$(scripts/build-windows-qt.sh "$build")
    echo "$qt"
    # One Wine prefix for the step, made before the tests start in parallel.
    export WINEPREFIX=$PWD/$build/wine
    WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml= wineboot --init >/dev/null 2>&1
    # The tests' temporary files on drive Z: (the machine's root), as the
    # build tree: the tests hand the Windows programs the build's paths, which
    # are Unix paths, and a program working in C:\users\...\Temp would take
    # them as paths on drive C:.
    local temp=$PWD/$build/wine-temp var
    mkdir -p "$temp"
    for var in TEMP TMP; do
        WINEDEBUG=-all wine reg add 'HKCU\Environment' /v $var /t REG_SZ /d "Z:${temp//\//\\}" /f \
            >/dev/null 2>&1
    done
    echo "== build $dir"
    # The folders the project's DLLs are built in (the libraries below src/
    # and platform/), then Qt's.
    local dlls="" sub
    for sub in src src/*/ platform/*/; do
        dlls+=$PWD/$dir/${sub%/}:
    done
    dlls+=$qt/bin
    # Release: no debug information, which nothing reads here; the build takes
    # a third less time on two cores.
    configure "$dir" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-i686-toolchain.cmake" -DOXERR_WINDOWS_QT="$qt" \
        "-DCMAKE_CROSSCOMPILING_EMULATOR=$PWD/scripts/wine-run.sh;$dlls"
    cmake --build "$dir" -j"$jobs"
    echo "== exports of $dir/src/oxerr.dll"
    bash tests/symbols/check-exports.sh pe $mingw-objdump "$dir/src/oxerr.dll" tests/symbols
    bash tests/symbols/check-dll.sh $mingw-objdump $mingw-nm $mingw-windres "$dir/src/oxerr.dll"
    # oxerr.dll loads the utility library's DLL, as it loads the maker's.
    local imports
    imports=$($mingw-objdump -p "$dir/src/oxerr.dll")
    if ! grep -q "DLL Name: oxhmiutilities.dll" <<<"$imports"; then
        echo "$dir/src/oxerr.dll does not import from oxhmiutilities.dll" >&2
        return 1
    fi
    # oxerrtranslations.dll loads oxerr.dll and nothing else of the build's.
    imports=$($mingw-objdump -p "$dir/src/translations/oxerrtranslations.dll")
    if ! grep -q "DLL Name: oxerr.dll" <<<"$imports" || grep -q "DLL Name: oxhmiutilities.dll" <<<"$imports"; then
        echo "$dir/src/translations/oxerrtranslations.dll does not import from oxerr.dll alone" >&2
        return 1
    fi
    echo "== test $dir under Wine"
    # The consumer test runs its program under Wine against the installed
    # DLL package.
    ctest --test-dir "$dir" --output-on-failure -j"$jobs"
    local program=$dir/tests/consumer/work/build/oxerr_consumer.exe
    imports=$($mingw-objdump -p "$program")
    if ! grep -q "DLL Name: oxerr.dll" <<<"$imports"; then
        echo "$program does not import from oxerr.dll" >&2
        return 1
    fi
}

# Each step runs in a subshell of its own with errexit, so that a failing step
# ends there and the others still run; the last line sums them up.
results=()
failed=0
started=$SECONDS
for step in $steps; do
    step_start=$SECONDS
    set +e
    (
        set -e
        "step_$step"
    )
    status=$?
    set -e
    result=passed
    if [ $status -ne 0 ]; then
        result="FAILED ($status)"
        failed=1
    fi
    results+=("$step $result $((SECONDS - step_start))s")
    echo "== $step: $result"
done
summary=$(printf '%s, ' "${results[@]}")
echo "== summary: ${summary%, }; total $((SECONDS - started))s: $([ $failed = 0 ] && echo "all passed" || echo "FAILED")"
exit $failed
