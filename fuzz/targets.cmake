# The fuzz targets, each fuzz/fuzz_<name>.cpp with its corpus in
# fuzz/corpus/<name>. The fuzz build, the corpus replay tests
# (tests/fuzzreplay) and the fuzz step of scripts/test.sh all take this list.
set(OXERR_FUZZ_TARGETS compiledpayload compiledfile headerparser database qmfile
    tsfile annotate headerfix diff writers cheadermodel)

# What a target links besides the library's layers, where it exercises more:
# OXERR_FUZZ_LIBRARIES_<name>. The tool's families are object libraries,
# whose objects reach only the targets that link them directly.
set(OXERR_FUZZ_LIBRARIES_qmfile oxerr_translations_internal)
set(OXERR_FUZZ_LIBRARIES_tsfile oxerr_tool_translations oxerr_toolsupport)
set(OXERR_FUZZ_LIBRARIES_annotate oxerr_tool_reference oxerr_toolsupport)
set(OXERR_FUZZ_LIBRARIES_headerfix oxerr_tool_lint oxerr_toolsupport)
set(OXERR_FUZZ_LIBRARIES_diff oxerr_tool_diff oxerr_toolsupport)
set(OXERR_FUZZ_LIBRARIES_writers oxerr_tool_lint oxerr_toolsupport)
set(OXERR_FUZZ_LIBRARIES_cheadermodel oxerr_toolsupport)
