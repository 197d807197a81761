# The fuzz targets, each fuzz/fuzz_<name>.cpp with its corpus in
# fuzz/corpus/<name>. The fuzz build, the corpus replay tests
# (tests/fuzzreplay) and the fuzz step of scripts/test.sh all take this list.
set(OXERR_FUZZ_TARGETS compiledpayload compiledfile headerparser database qmfile)
