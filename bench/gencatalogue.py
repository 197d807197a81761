#!/usr/bin/env python3
"""Writes a deterministic error catalogue as annotated error headers.

Every module gets a global error-code block and S sub-modules of E errors
each. Codes follow the layout: the module code in bits 30-20, the sub-module
key in bits 19-10 and the error number in bits 9-0; about one error in eight
has bit 31 set. Sub-module errors use the numbers 1 to E, global errors the
numbers from 512 up, so codes of a sub-module that carry a global number are
answered from the global block.

    gencatalogue.py small|medium|large|huge OUTDIR

huge is one module with about 100,000 defines spread over 400 sub-modules.
"""

import os
import random
import sys

SIZES = {
    # name: (modules, sub-modules per module, errors per sub-module, global errors)
    "small": (4, 8, 32, 16),
    "medium": (32, 16, 64, 32),
    "large": (256, 32, 100, 64),
    "huge": (1, 400, 248, 400),
}

GLOBAL_BASE = 512

NOUNS = [
    "axis", "drive", "spindle", "coolant", "clamp", "encoder", "limit switch", "door",
    "tool", "magazine", "conveyor", "valve", "pump", "motor", "sensor", "channel",
    "program", "parameter", "telegram", "buffer", "alarm", "fieldbus", "controller",
    "power supply", "brake", "feed", "turret", "gripper", "probe", "axis group",
]
ADJECTIVES = [
    "primary", "secondary", "internal", "external", "upper", "lower", "left", "right",
    "main", "auxiliary", "safety", "backup", "remote", "local", "hydraulic", "pneumatic",
]
PROBLEMS = [
    "not ready", "not initialised", "overtemperature", "timed out", "not reachable",
    "out of range", "reported a fault", "is write-protected", "lost its reference",
    "failed the self test", "does not answer", "is blocked", "has no configuration",
    "rejected the command", "signal is missing", "checksum mismatch", "overloaded",
    "value is inconsistent", "was stopped by the operator", "needs maintenance",
]
AREAS = [
    "Drive interface", "Limit switches", "Tool change", "Coolant supply", "Spindle drive",
    "Axis interpolation", "Safety circuit", "Fieldbus", "Alarm transfer", "Program memory",
    "Operator panel", "Measurement", "Hydraulics", "Lubrication", "Door interlock", "Conveyor",
]


def symbol_word(text):
    return "".join(c if c.isalnum() else "_" for c in text.upper())


def error_text(rng):
    """An English text of 20 to 60 characters."""
    while True:
        text = "%s %s %s" % (rng.choice(ADJECTIVES), rng.choice(NOUNS), rng.choice(PROBLEMS))
        text = text[0].upper() + text[1:]
        if rng.random() < 0.3:
            text += " (%d)" % rng.randint(1, 99)
        if 20 <= len(text) <= 60:
            return text


def error_key(rng, number):
    return number | (0x80000000 if rng.random() < 0.125 else 0)


def write_module(path, rng, index, subs, errors, globals_):
    module_code = (index + 1) << 20
    prefix = "M%03d" % (index + 1)
    lines = []
    out = lines.append
    guard = "%s_ERRORS_H" % prefix
    out("#if !defined(%s)" % guard)
    out("#define %s" % guard)
    out("// error codes of generated module %d" % (index + 1))
    out("//**ModuleCode:0x%08X" % module_code)
    out("//**ModuleName:%s unit %d" % (rng.choice(AREAS), index + 1))
    out("//**TextFile:%s_errors" % prefix.lower())
    out("//**TextContext:%s" % prefix.lower())
    out("")
    out("//**ErrBeginSubModules")
    sub_symbols = []
    for s in range(subs):
        symbol = "%s_SUB_%s_%d" % (prefix, symbol_word(rng.choice(AREAS)), s + 1)
        sub_symbols.append(symbol)
        out("//**Name:%s %d" % (rng.choice(AREAS), s + 1))
        out("#define %s 0x%08X" % (symbol, (s + 1) << 10))
    out("//**ErrEndSubModules")
    out("")

    def block(tag, numbers):
        for number in numbers:
            text = error_text(rng)
            key = error_key(rng, number)
            symbol = "%s_%s_%s_%s_%d" % (prefix, tag, "ERR" if key & 0x80000000 else "WARN",
                                         symbol_word(" ".join(text.split()[:3])), number)
            out("//**Text:%s" % text)
            out("#define %s 0x%08X" % (symbol, key))

    out("//**ErrBeginGlobalErrorCodes")
    out("#define %s_OK OX_ERR_SUCCESS" % prefix)
    block("G", range(GLOBAL_BASE, GLOBAL_BASE + globals_))
    out("//**ErrEndErrorCodes")
    for s in range(subs):
        out("")
        out("//**ErrBeginErrorCodes:%s" % sub_symbols[s])
        block("S%d" % (s + 1), range(1, errors + 1))
        out("//**ErrEndErrorCodes")
    out("#endif")
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines))
        f.write("\n")


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in SIZES:
        sys.exit("usage: gencatalogue.py %s OUTDIR" % "|".join(SIZES))
    name, outdir = sys.argv[1], sys.argv[2]
    modules, subs, errors, globals_ = SIZES[name]
    assert subs < 1024 and errors < GLOBAL_BASE and GLOBAL_BASE + globals_ < 1000
    os.makedirs(outdir, exist_ok=True)
    for index in range(modules):
        # One generator per module: a module's header does not depend on the
        # number of modules.
        rng = random.Random(0x0E55 * 1000003 + index * 7919 + subs * 31 + errors)
        write_module(os.path.join(outdir, "m%03d_errors.h" % (index + 1)), rng, index, subs,
                     errors, globals_)


if __name__ == "__main__":
    main()
