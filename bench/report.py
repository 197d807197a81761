#!/usr/bin/env python3
"""Prints the table of one bench/run: case, ours, floor, ratio, target.

    report.py SIZE RESULTS.json HUGE.json [RESULTS_DIR]

Every value is the median over the repetitions of one program run. The rows
"first in process" take fresh-NAME-*.json from RESULTS_DIR: one parse per
process, the median over the processes.
"""

import glob
import json
import os
import re
import statistics
import sys

LOOKUP_CODES = 1000000


def load(path):
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    medians, singles = {}, {}
    for b in data["benchmarks"]:
        for suffix in ("/manual_time", "/real_time"):
            b["run_name"] = b["run_name"].replace(suffix, "")
        b["run_name"] = re.sub(r"/iterations:[0-9]+", "", b["run_name"])
        if b.get("run_type") == "aggregate":
            if b.get("aggregate_name") == "median":
                medians[b["run_name"]] = b
        else:
            singles.setdefault(b["run_name"], b)
    for name, b in singles.items():
        medians.setdefault(name, b)
    return medians


def seconds(b, clock):
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[b["time_unit"]]
    return b[clock] * scale


def fmt_time(s):
    if s >= 1:
        return "%.2f s" % s
    if s >= 1e-3:
        return "%.1f ms" % (s * 1e3)
    if s >= 1e-6:
        return "%.1f us" % (s * 1e6)
    return "%.0f ns" % (s * 1e9)


def fmt_bytes(n):
    for unit, scale in (("GB", 1e9), ("MB", 1e6), ("kB", 1e3)):
        if n >= scale:
            return "%.1f %s" % (n / scale, unit)
    return "%d B" % n


def main():
    size, path, huge_path = sys.argv[1:4]
    results_dir = sys.argv[4] if len(sys.argv) > 4 else None
    r = load(path)
    h = load(huge_path)
    rows = []

    def pair(case, ours, floor, clock, target=None, note="", per=1.0, src=None):
        src = src or r
        if ours not in src or floor not in src:
            return
        o = seconds(src[ours], clock) / per
        f = seconds(src[floor], clock) / per
        rows.append((case, fmt_time(o), fmt_time(f), o / f, target, note))

    def mbs(src, name):
        return src[name]["bytes_per_second"] / 1e6 if name in src else 0

    pair("parse (%s)" % size, "parse/ours", "parse/floor", "cpu_time", 2.0,
         "%.0f vs %.0f MB/s" % (mbs(r, "parse/ours"), mbs(r, "parse/floor")))
    pair("parse (100,000 defines)", "parse/ours", "parse/floor", "cpu_time", 2.0,
         "%.0f vs %.0f MB/s" % (mbs(h, "parse/ours"), mbs(h, "parse/floor")), src=h)
    if results_dir:
        for name, label in ((size, size), ("huge", "100,000 defines")):
            runs = [load(f) for f in sorted(glob.glob(os.path.join(results_dir,
                                                                    "fresh-%s-*.json" % name)))]
            runs = [x for x in runs if "parse/ours" in x and "parse/floor" in x]
            if not runs:
                continue
            o = statistics.median(seconds(x["parse/ours"], "cpu_time") for x in runs)
            f = statistics.median(seconds(x["parse/floor"], "cpu_time") for x in runs)
            q = statistics.median(seconds(x["parse/ours"], "cpu_time") /
                                  seconds(x["parse/floor"], "cpu_time") for x in runs)
            rows.append(("parse, first in process (%s)" % label, fmt_time(o), fmt_time(f), q,
                         2.0, "once per process, median of %d processes" % len(runs)))
    pair("compile, library", "compile/ours", "compile/floor", "real_time", None,
         "floor: read lines + QSaveFile of the .err size")
    pair("compile, oxerr process", "compile_process/ours", "compile/floor", "real_time", None,
         "whole process, lint included")
    pair("first answer", "first_answer/ours", "first_answer/floor", "real_time", 1.5,
         "fresh database vs read the .err")
    pair("  ours against the bound", "first_answer/ours", "first_answer/bound", "real_time",
         None, "bound: what any sound first answer must do")
    pair("  the bound", "first_answer/bound", "first_answer/floor", "real_time", None,
         "location search + read the .err + validating walk of its payload")
    pair("  gettext's", "first_answer/gettext", "first_answer/floor", "real_time", None,
         "bindtextdomain + dgettext of a fresh domain (forked child) vs read the .err")
    pair("  Qt's", "first_answer/qt", "first_answer/floor", "real_time", None,
         "QTranslator::load + translate vs read the .err")
    pair("  ours against gettext's", "first_answer/ours", "first_answer/gettext", "real_time",
         1.0, "below 1: faster")
    pair("  record building alone", "first_answer/records", "first_answer/floor", "real_time",
         None, "same module's strings and map nodes, no I/O")
    target_lookup = 2.0
    for query in ("getErrorText", "getErrorSymbol", "getSubModuleName"):
        name = "lookup/" + query
        if name not in r:
            continue
        allocs = r[name]["allocs_per_code"]
        pair("cached %s" % query, name, "lookup/floor", "cpu_time",
             target_lookup if query == "getErrorText" else None,
             "per code; %.3f allocs/code" % allocs, per=LOOKUP_CODES)
    pair("  the floor building its answer", "lookup/built_floor", "lookup/floor", "cpu_time", None,
         "the floor's QHash, each answer built from Latin-1 bytes", per=LOOKUP_CODES)
    pair("  ours against that", "lookup/getErrorText", "lookup/built_floor", "cpu_time", None,
         "", per=LOOKUP_CODES)
    pair("plain QHash (identity qHash)", "lookup/plain_qhash", "lookup/floor", "cpu_time", None,
         "the floor without spreading the codes", per=LOOKUP_CODES)
    pair("  Qt's translate", "lookup/qt", "lookup/floor", "cpu_time", None,
         "QTranslator::translate, same codes", per=LOOKUP_CODES)
    pair("  gettext's dgettext", "lookup/gettext", "lookup/floor", "cpu_time", None,
         "dgettext + QString::fromUtf8, same codes", per=LOOKUP_CODES)
    pair("  ours against Qt's", "lookup/getErrorText", "lookup/qt", "cpu_time", 0.5,
         "below 0.5: at least 2x faster", per=LOOKUP_CODES)
    pair("cached getErrorText, skewed", "lookup_skewed/getErrorText", "lookup_skewed/floor",
         "cpu_time", None, "300 codes asked again and again", per=LOOKUP_CODES)
    pair("  the floor building its answer, skewed", "lookup_skewed/built_floor",
         "lookup_skewed/floor", "cpu_time", None, "what ours would cost without kept answers",
         per=LOOKUP_CODES)
    pair("  Qt's translate, skewed", "lookup_skewed/qt", "lookup_skewed/floor", "cpu_time", None,
         "", per=LOOKUP_CODES)
    pair("  gettext's dgettext, skewed", "lookup_skewed/gettext", "lookup_skewed/floor",
         "cpu_time", None, "", per=LOOKUP_CODES)
    pair("  ours against Qt's, skewed", "lookup_skewed/getErrorText", "lookup_skewed/qt",
         "cpu_time", 0.5, "", per=LOOKUP_CODES)
    pair("code index, crowded codes", "index/crowded", "index/random", "real_time", 2.0,
         "65,536 codes crowding a fixed hash vs random codes")
    for subset in ("all", "half", "quarter"):
        ours, floor = "rescan/ours/" + subset, "rescan/floor/" + subset
        if ours in r:
            files = int(r[ours]["files"])
            pair("rescan, %d files" % files, ours, floor, "cpu_time",
                 3.0 if subset == "all" else None,
                 "%s per file" % fmt_time(seconds(r[ours], "cpu_time") / files))
    for name, case, target, note in (
            ("memory/ours", "cache memory", None,
             "heap after loading every module vs .err bytes"),
            ("memory/looked_up", "cache memory, all looked up", 0.8,
             "heap after loading every module and every code looked up"),
            ("memory/answer_cache", "  a QString per answer", None,
             "the floor's QHash of ready QStrings for every text and symbol")):
        if name in r:
            m = r[name]
            cache, files = m["cache_bytes"], m["file_bytes"]
            rows.append((case, fmt_bytes(cache), fmt_bytes(files), cache / files, target, note))
    for name, case in (("memory/gettext", "  gettext's, all looked up"),
                       ("memory/qt", "  Qt's, all looked up")):
        if name in r and "memory/looked_up" in r:
            m = r[name]
            ours = r["memory/looked_up"]["cache_bytes"]
            rows.append((case, fmt_bytes(m["cache_bytes"]),
                         fmt_bytes(r["memory/looked_up"]["file_bytes"]),
                         m["cache_bytes"] / r["memory/looked_up"]["file_bytes"], None,
                         "mapped files %s + heap %s; ours / theirs %.2f" % (
                             fmt_bytes(m["file_bytes"]), fmt_bytes(m["heap_bytes"]),
                             ours / m["cache_bytes"])))
    header = ("case", "ours", "floor", "ratio", "target", "")
    table = [header] + [(c, o, f, "%.2f" % q, ("<= %.1f" % t) if t else "-", n)
                        for c, o, f, q, t, n in rows]
    widths = [max(len(row[i]) for row in table) for i in range(len(header))]
    print()
    print("oxerr benchmarks, size %s (median of each case)" % size)
    for i, row in enumerate(table):
        print("  ".join(cell.ljust(widths[j]) if j in (0, 5) else cell.rjust(widths[j])
                        for j, cell in enumerate(row)).rstrip())
        if i == 0:
            print("  ".join("-" * w for w in widths))
    missed = [c for c, o, f, q, t, n in rows if t and q > t]
    print()
    print("targets missed: %s" % (", ".join(missed) if missed else "none"))


if __name__ == "__main__":
    main()
