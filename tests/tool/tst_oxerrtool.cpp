// The case tables are written with plain string literals.
#undef QT_NO_CAST_FROM_ASCII

#include "header/oxerrparseraccess.h"

#include <oxerr/oxerrheaderfileparser.h>

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRandomGenerator>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

namespace {

// What a stream must show: the exact text, or each of some parts.
struct Expected
{
    bool exact;
    QStringList texts;
};

Expected exactly(const QString& text)
{
    return Expected{true, {text}};
}

Expected containing(const QStringList& parts)
{
    return Expected{false, parts};
}

const Expected Nothing = exactly(QString());

struct Run
{
    int status;
    QString out;
    QString err;
};

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every file below dir, relative to it, sorted.
QStringList filesBelow(const QString& dir)
{
    QStringList result;
    QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        result << QDir(dir).relativeFilePath(it.next());
    result.sort();
    return result;
}

// The texts of compiler-form findings, without file and line.
QStringList findings(const QString& err)
{
    QStringList result;
    for (const QString& line : err.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        result << line.mid(line.indexOf(QLatin1String(": ")));
    return result;
}

bool matches(const Expected& expected, const QString& actual)
{
    if (expected.exact)
        return actual == expected.texts.value(0);
    for (const QString& part : expected.texts) {
        if (!actual.contains(part))
            return false;
    }
    return true;
}

const char AxisLookup[] = "0x00300401\n"
                          "  module      0x00300000 \"Axis control\"\n"
                          "  sub-module  0x00000400 AXIS_SUB_DRIVE \"Drive interface\"\n"
                          "  error       AXIS_ERR_DRIVE_NOT_READY \"Drive not ready\"\n";

const char ModuleList[] = "0x00300000 Axis control\n"
                          "0x00400000 Spindle control\n"
                          "0x05000000 PLC communication\n";

} // namespace

Q_DECLARE_METATYPE(Expected)

class TestOxErrTool : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void commandLine_data();
    void commandLine();
    void writtenList_data();
    void writtenList();
    void roundTrip_data();
    void roundTrip();
    void linterFollowsParser();

private:
    QString fixturePath(const QString& name) const;
    bool copyFixtures(const QStringList& names, const QString& dir) const;
    Run runTool(const QString& workDir, const QStringList& arguments,
                const QStringList& environment = {}) const;
    void saveCatalogue(const QString& name, const OxErrModule& module);

    QTemporaryDir m_generated;
};

// Compiled catalogues are made here with the library, so that the tool
// reads files it did not write itself.
void TestOxErrTool::initTestCase()
{
    QVERIFY(m_generated.isValid());
    for (const QString& header :
         QDir(QStringLiteral(OXERR_EXAMPLES_DIR)).entryList({QStringLiteral("*.h")})) {
        OxErrHeaderFileParser converter;
        const QString name =
            converter.outputFileBaseName(QStringLiteral(OXERR_EXAMPLES_DIR "/") + header);
        QString message;
        QVERIFY2(
            converter.saveBinaryFile(m_generated.filePath(name + QLatin1String(".err")), message),
            qPrintable(message));
    }

    // Null and empty texts side by side.
    OxErrModule nulls;
    nulls.moduleCode = 0x600000;
    nulls.textFile = QStringLiteral("");
    nulls.headerBaseName = QStringLiteral("nulls");
    OxErrSubModule sub;
    sub.code = 0x400;
    sub.name = QStringLiteral("");
    OxErrSymbolText entry(QStringLiteral(""), QString());
    entry.code = 1;
    sub.errorCodes.insert(1, entry);
    nulls.subModules.insert(0x400, sub);
    saveCatalogue(QStringLiteral("nulls.err"), nulls);

    // A header name that would leave the output directory.
    OxErrModule evil;
    evil.moduleCode = 0x700000;
    evil.headerBaseName = QStringLiteral("../evil");
    saveCatalogue(QStringLiteral("evil.err"), evil);
}

void TestOxErrTool::saveCatalogue(const QString& name, const OxErrModule& module)
{
    OxErrHeaderFileParser converter;
    OxErrParserAccess::module(converter) = module;
    QString message;
    QVERIFY2(converter.saveBinaryFile(m_generated.filePath(name), message), qPrintable(message));
}

// A fixture is found by its file name among the fixtures, the example
// headers and the generated catalogues.
QString TestOxErrTool::fixturePath(const QString& name) const
{
    const QString fileName = QFileInfo(name).fileName();
    for (const QString& dir : {QStringLiteral(OXERR_TOOL_FIXTURES),
                               QStringLiteral(OXERR_EXAMPLES_DIR), m_generated.path()}) {
        const QString path = QDir(dir).filePath(fileName);
        if (QFileInfo(path).isFile())
            return path;
    }
    return QString();
}

bool TestOxErrTool::copyFixtures(const QStringList& names, const QString& dir) const
{
    for (const QString& name : names) {
        if (!QFile::copy(fixturePath(name), QDir(dir).filePath(name)))
            return false;
    }
    return true;
}

Run TestOxErrTool::runTool(const QString& workDir, const QStringList& arguments,
                           const QStringList& environment) const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("OXHMI_LOCATION_BASE"));
    env.remove(QStringLiteral("OXHMI_LOCATION_APPL"));
    for (const QString& setting : environment)
        env.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));
    QProcess process;
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(workDir);
    process.start(QStringLiteral(OXERR_TOOL_PATH), arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return Run{-1, QString(), QStringLiteral("the tool did not finish normally")};
    return Run{process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
               QString::fromUtf8(process.readAllStandardError())};
}

void TestOxErrTool::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("fixtures");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<Expected>("out");
    QTest::addColumn<Expected>("err");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("created");

    const QStringList none;
    const QStringList installed{QStringLiteral("base/0x00300000.err"),
                                QStringLiteral("base/0x00400000.err"),
                                QStringLiteral("base/0x05000000.err")};
    const QStringList stored{QStringLiteral("store/0x00300000.err"),
                             QStringLiteral("store/0x00400000.err"),
                             QStringLiteral("store/0x05000000.err")};

    // Usage: status 2 and one line that says what is wrong and where to look.
    QTest::newRow("no command") << none << none << none << Nothing
                                << exactly("oxerr: no command given (see 'oxerr --help')\n") << 2
                                << none;
    QTest::newRow("unknown command")
        << QStringList{"frob"} << none << none << Nothing
        << exactly("oxerr: unknown command 'frob' (see 'oxerr --help')\n") << 2 << none;
    QTest::newRow("unknown tool option")
        << QStringList{"--frob"} << none << none << Nothing
        << exactly("oxerr: Unknown option 'frob' (see 'oxerr --help')\n") << 2 << none;
    QTest::newRow("help for an unknown command")
        << QStringList{"help", "frob"} << none << none << Nothing
        << exactly("oxerr: unknown command 'frob' (see 'oxerr --help')\n") << 2 << none;
    QTest::newRow("unknown command option")
        << QStringList{"compile", "--frob", "axis_errors.h"} << QStringList{"axis_errors.h"} << none
        << Nothing << exactly("oxerr compile: Unknown option 'frob' (see 'oxerr help compile')\n")
        << 2 << none;
    QTest::newRow("missing header")
        << QStringList{"compile", "-o", "out"} << none << none << Nothing
        << exactly("oxerr compile: missing HEADER (see 'oxerr help compile')\n") << 2 << none;
    QTest::newRow("missing option value")
        << QStringList{"compile", "-o"} << none << none << Nothing
        << exactly("oxerr compile: Missing value after '-o' (see 'oxerr help compile')\n") << 2
        << none;
    QTest::newRow("check without header")
        << QStringList{"check"} << none << none << Nothing
        << exactly("oxerr check: missing HEADER (see 'oxerr help check')\n") << 2 << none;
    QTest::newRow("decompile of a header")
        << QStringList{"decompile", "axis_errors.h"} << QStringList{"axis_errors.h"} << none
        << Nothing
        << exactly("oxerr decompile: 'axis_errors.h' is no compiled catalogue (*.err) (see "
                   "'oxerr help decompile')\n")
        << 2 << none;
    QTest::newRow("lookup without code")
        << QStringList{"lookup"} << none << none << Nothing
        << exactly("oxerr lookup: missing CODE (see 'oxerr help lookup')\n") << 2 << none;
    for (const char* bad :
         {"xyz", "0x", "0x1G", "12abc", "0x100000000", "4294967296", "-2147483649", "+5"}) {
        QTest::addRow("bad code %s", bad)
            << QStringList{"lookup", "0x300401", bad} << installed << none << Nothing
            << exactly(QStringLiteral("oxerr lookup: bad code '%1' (write 0x and hexadecimal "
                                      "digits, or a decimal number) (see 'oxerr help lookup')\n")
                           .arg(QLatin1String(bad)))
            << 2 << none;
    }
    QTest::newRow("list with an argument")
        << QStringList{"list", "extra"} << none << none << Nothing
        << exactly("oxerr list: unexpected argument 'extra' (see 'oxerr help list')\n") << 2
        << none;

    // Help and version.
    QTest::newRow("tool help") << QStringList{"--help"} << none << none
                               << containing({"Usage: oxerr COMMAND", "  compile", "  decompile",
                                              "  check", "  dump", "  lookup", "  list", "  help",
                                              "Exit status: 0 success, 1"})
                               << Nothing << 0 << none;
    QTest::newRow("help command")
        << QStringList{"help", "lookup"} << none << none
        << containing({"Usage: oxerr lookup [--base DIR]... [--appl DIR]... [--json] CODE...",
                       "--base <DIR>", "--appl <DIR>", "--json"})
        << Nothing << 0 << none;
    QTest::newRow("command help option")
        << QStringList{"compile", "--help"} << none << none
        << containing({"Usage: oxerr compile [-o DIR] [--keep-going] [--list FILE] HEADER...",
                       "-o, --output <DIR>", "--keep-going", "--list <FILE>"})
        << Nothing << 0 << none;
    QTest::newRow("version") << QStringList{"--version"} << none << none
                             << containing({"oxerr 01.00.00.00\n", "build 01.00.00.00."}) << Nothing
                             << 0 << none;

    // compile
    QTest::newRow("compile into a directory")
        << QStringList{"compile", "-o", "out", "axis_errors.h", "spindle_errors.h"}
        << QStringList{"axis_errors.h", "spindle_errors.h"} << none
        << exactly("out/0x00300000.err\nout/0x00400000.err\n") << Nothing << 0
        << QStringList{"out/0x00300000.err", "out/0x00400000.err"};
    QTest::newRow("compile into the current directory")
        << QStringList{"compile", "axis_errors.h"} << QStringList{"axis_errors.h"} << none
        << exactly("0x00300000.err\n") << Nothing << 0 << QStringList{"0x00300000.err"};
    QTest::newRow("compile stops at a faulty header")
        << QStringList{"compile", "-o", "out", "parse_errors.h", "axis_errors.h"}
        << QStringList{"parse_errors.h", "axis_errors.h"} << none << Nothing
        << containing({"parse_errors.h:5: error: File: parse_errors.h, sub module text is "
                       "missing for AXIS_SUB_LIMITS\n",
                       "parse_errors.h:19: error: File: parse_errors.h, couldn't convert 0x1L "
                       "to int\n"})
        << 1 << none;
    QTest::newRow("compile keeps going")
        << QStringList{"compile", "--keep-going", "-o", "out", "no_module_code.h", "axis_errors.h"}
        << QStringList{"no_module_code.h", "axis_errors.h"} << none
        << exactly("out/0x00300000.err\n")
        << exactly("no_module_code.h: error: no module code (the header has no "
                   "'//**ModuleCode:' marker)\n")
        << 1 << QStringList{"out/0x00300000.err"};
    QTest::newRow("compile of an unconvertible module code")
        << QStringList{"compile", "-o", "out", "bad_module_code.h"}
        << QStringList{"bad_module_code.h"} << none << Nothing
        << exactly("bad_module_code.h:2: error: module code '0x3G0000' does not convert to a "
                   "number; nothing after this line is read\n")
        << 1 << none;
    QTest::newRow("compile of module code 0")
        << QStringList{"compile", "-o", "out", "zero_module_code.h"}
        << QStringList{"zero_module_code.h"} << none << Nothing
        << exactly("zero_module_code.h:1: error: module code 0 gives no valid module\n") << 1
        << none;
    QTest::newRow("compile of two headers of one module")
        << QStringList{"compile",     "--keep-going",    "-o", "out", "axis_errors.h",
                       "same_code.h", "spindle_errors.h"}
        << QStringList{"axis_errors.h", "same_code.h", "spindle_errors.h"} << none
        << exactly("out/0x00300000.err\nout/0x00400000.err\n")
        << exactly("same_code.h: error: module code 0x00300000 is also given by axis_errors.h; "
                   "nothing is written for this header\n")
        << 1 << QStringList{"out/0x00300000.err", "out/0x00400000.err"};
    QTest::newRow("compile of a missing header")
        << QStringList{"compile", "-o", "out", "missing.h"} << none << none << Nothing
        << exactly("missing.h: error: No such file or directory\n") << 1 << none;
    QTest::newRow("compile shows warnings")
        << QStringList{"compile", "-o", "out", "whole_code_ranges.h"}
        << QStringList{"whole_code_ranges.h"} << none << exactly("out/0x01800000.err\n")
        << exactly("whole_code_ranges.h:17: warning: error value 0x81820021 has bits outside "
                   "the error-key field 0x800003FF\n")
        << 0 << QStringList{"out/0x01800000.err"};

    // check: each silent fault at its line(s).
    QTest::newRow("check clean examples")
        << QStringList{"check", "axis_errors.h", "spindle_errors.h", "plc_comm_errors.h"}
        << QStringList{"axis_errors.h", "spindle_errors.h", "plc_comm_errors.h"} << none << Nothing
        << Nothing << 0 << none;
    QTest::newRow("check inactive markers")
        << QStringList{"check", "inactive_markers.h"} << QStringList{"inactive_markers.h"} << none
        << Nothing
        << exactly(
               "inactive_markers.h:2: warning: marker keyword 'Modulename' has no effect "
               "(keywords are case-sensitive: 'ModuleName')\n"
               "inactive_markers.h:3: warning: '//**ModuleName' without a colon after the "
               "keyword has no effect\n"
               "inactive_markers.h:4: warning: unknown marker keyword 'Foo' has no effect\n"
               "inactive_markers.h:5: warning: marker keyword 'ErrBeginSubmodules' has no effect "
               "(keywords are case-sensitive: 'ErrBeginSubModules'); lines 6-8 of its block are "
               "ignored\n"
               "inactive_markers.h:13: warning: '//**ErrBeginErrorCodes' without a colon opens "
               "no block; lines 14-16 of its block are ignored\n"
               "inactive_markers.h:17: warning: end marker '//**ErrEndSubModules' outside a "
               "block has no effect\n"
               "inactive_markers.h:18: warning: name line outside a sub-module block has no "
               "effect\n"
               "inactive_markers.h:19: warning: text line outside an error-code block has no "
               "effect\n"
               "inactive_markers.h:20: warning: marker keyword 'ErrBeginSubModulesList' has no "
               "effect (the keyword is 'ErrBeginSubModules' with more letters after it)\n")
        << 0 << none;
    QTest::newRow("check duplicates")
        << QStringList{"check", "duplicates.h"} << QStringList{"duplicates.h"} << none << Nothing
        << exactly("duplicates.h:7: warning: sub-module value 0x00000400 of AXIS_SUB_LIMITS "
                   "replaces AXIS_SUB_DRIVE filed at line 5\n"
                   "duplicates.h:9: warning: symbol AXIS_SUB_LIMITS is defined again; it was "
                   "first defined at line 7\n"
                   "duplicates.h:19: warning: error value 0x00000001 of AXIS_ERR_LIMIT_BROKEN "
                   "replaces AXIS_ERR_LIMIT filed at line 17 in sub-module 0x00000400 "
                   "(AXIS_SUB_LIMITS)\n"
                   "duplicates.h:21: warning: symbol AXIS_ERR_NOT_INITIALISED is defined again; "
                   "it was first defined at line 13\n"
                   "duplicates.h:23: warning: second global error-code block replaces the one "
                   "at line 11 and its 1 error code\n"
                   "duplicates.h:29: warning: sub-module value 0x00000400 of "
                   "AXIS_SUB_DRIVE_AGAIN replaces AXIS_SUB_LIMITS filed at line 7 and its 2 "
                   "error codes\n")
        << 0 << none;
    const QString codeFields =
        QStringLiteral("code_fields.h:1: %1: module code 0x00300001 has bits outside the module "
                       "field 0x7FF00000; the database seeks its codes under 0x00300000\n"
                       "code_fields.h:5: %1: sub-module value 0x00000401 of AXIS_SUB_DRIVE has "
                       "bits outside the sub-module field 0x000FFC00\n"
                       "code_fields.h:7: %1: sub-module value 0xFFFFFFFF of AXIS_SUB_ALL has "
                       "bits outside the sub-module field 0x000FFC00\n"
                       "code_fields.h:11: %1: global error-code block replaces sub-module "
                       "AXIS_SUB_ZERO filed under 0 at line 9\n"
                       "code_fields.h:13: %1: error value 0x00300001 has bits outside the "
                       "error-key field 0x800003FF\n"
                       "code_fields.h:15: %1: error value 0x85000020 has bits outside the "
                       "error-key field 0x800003FF; the database keys it by the whole code only "
                       "in sub-module 0x00000000 of module 0x05000000\n");
    QTest::newRow("check code fields")
        << QStringList{"check", "code_fields.h"} << QStringList{"code_fields.h"} << none << Nothing
        << exactly(codeFields.arg(QLatin1String("warning"))) << 0 << none;
    QTest::newRow("check code fields with --werror")
        << QStringList{"check", "--werror", "code_fields.h"} << QStringList{"code_fields.h"} << none
        << Nothing << exactly(codeFields.arg(QLatin1String("error"))) << 1 << none;
    QTest::newRow("check whole-code ranges where they belong")
        << QStringList{"check", "whole_code_ranges.h"} << QStringList{"whole_code_ranges.h"} << none
        << Nothing
        << exactly("whole_code_ranges.h:17: warning: error value 0x81820021 has bits outside "
                   "the error-key field 0x800003FF\n")
        << 0 << none;
    QTest::newRow("check parser messages at their lines")
        << QStringList{"check", "parse_errors.h"} << QStringList{"parse_errors.h"} << none
        << Nothing
        << exactly("parse_errors.h:5: error: File: parse_errors.h, sub module text is missing "
                   "for AXIS_SUB_LIMITS\n"
                   "parse_errors.h:9: error: File: parse_errors.h, error text is missing for "
                   "AXIS_ERR_DRIVE_NOT_READY\n"
                   "parse_errors.h:13: error: File: parse_errors.h, Submodule Symbol "
                   "AXIS_SUB_MISSING not defined before Errorcodes were defined!\n"
                   "parse_errors.h:19: error: File: parse_errors.h, couldn't convert 0x1L to "
                   "int\n")
        << 1 << none;
    QTest::newRow("check goes on after a faulty header")
        << QStringList{"check", "no_module_code.h", "zero_module_code.h", "axis_errors.h"}
        << QStringList{"no_module_code.h", "zero_module_code.h", "axis_errors.h"} << none << Nothing
        << exactly("no_module_code.h: error: no module code (the header has no "
                   "'//**ModuleCode:' marker)\n"
                   "zero_module_code.h:1: error: module code 0 gives no valid module\n")
        << 1 << none;

    // decompile
    QTest::newRow("decompile") << QStringList{"decompile", "-o", "hdr", "base/0x00300000.err"}
                               << installed << none << exactly("hdr/axis_errors.h\n") << Nothing
                               << 0 << QStringList{"hdr/axis_errors.h"};
    QTest::newRow("decompile of a damaged file")
        << QStringList{"decompile", "-o", "hdr", "broken.err", "base/0x00400000.err"}
        << (QStringList{"broken.err"} + installed) << none << exactly("hdr/spindle_errors.h\n")
        << exactly("broken.err: error: Failed to open file 'broken.err'!\n") << 1
        << QStringList{"hdr/spindle_errors.h"};
    QTest::newRow("decompile refuses a name outside the directory")
        << QStringList{"decompile", "-o", "hdr", "evil.err"} << QStringList{"evil.err"} << none
        << Nothing
        << exactly("evil.err: error: the catalogue's header name '../evil' is no plain file "
                   "name; nothing is written\n")
        << 1 << none;
    QTest::newRow("decompile of two files of one header")
        << QStringList{"decompile", "-o", "hdr", "base/0x00300000.err", "store/0x00300000.err"}
        << QStringList{"base/0x00300000.err", "store/0x00300000.err"} << none
        << exactly("hdr/axis_errors.h\n")
        << exactly("store/0x00300000.err: error: header axis_errors.h is also made from "
                   "base/0x00300000.err; nothing is written for this file\n")
        << 1 << QStringList{"hdr/axis_errors.h"};

    // dump
    QTest::newRow("dump header")
        << QStringList{"dump", "axis_errors.h"} << QStringList{"axis_errors.h"} << none
        << exactly("axis_errors.h\n"
                   "  module        0x00300000 \"Axis control\"\n"
                   "  text file     \"axis_errors\"\n"
                   "  text context  \"axis\"\n"
                   "  header        \"axis_errors\"\n"
                   "  sub-module 0x00000000 GLOBAL_SUBMODULE \"global_SubModule\"\n"
                   "    0x00000001 AXIS_ERR_NOT_INITIALISED \"Axis module not initialised\"\n"
                   "  sub-module 0x00000400 AXIS_SUB_DRIVE \"Drive interface\"\n"
                   "    0x00000001 AXIS_ERR_DRIVE_NOT_READY \"Drive not ready\"\n"
                   "    0x00000002 AXIS_ERR_DRIVE_HOT \"Drive overtemperature\"\n"
                   "  sub-module 0x00000800 AXIS_SUB_LIMITS \"Limit switches\"\n")
        << Nothing << 0 << none;
    QTest::newRow("dump null and empty texts")
        << QStringList{"dump", "nulls.err"} << QStringList{"nulls.err"} << none
        << exactly("nulls.err\n"
                   "  module        0x00600000 null\n"
                   "  text file     \"\"\n"
                   "  text context  null\n"
                   "  header        \"nulls\"\n"
                   "  sub-module 0x00000400 null \"\"\n"
                   "    0x00000001 \"\" null\n")
        << Nothing << 0 << none;
    QTest::newRow("dump json keeps null and empty apart")
        << QStringList{"dump", "--json", "nulls.err"} << QStringList{"nulls.err"} << none
        << containing({"\"moduleCode\": \"0x00600000\"", "\"moduleName\": null",
                       "\"textFile\": \"\"", "\"textContext\": null", "\"name\": \"\"",
                       "\"symbol\": null", "\"symbol\": \"\"", "\"text\": null",
                       "\"key\": \"0x00000400\""})
        << Nothing << 0 << none;
    QTest::newRow("dump json of a compiled file")
        << QStringList{"dump", "--json", "base/0x05000000.err"} << installed << none
        << containing({"\"file\": \"base/0x05000000.err\"", "\"moduleCode\": \"0x05000000\"",
                       "\"key\": \"0x85000020\"",
                       "\"text\": \"Protocol fault: unexpected "
                       "telegram\"",
                       "\"headerBaseName\": \"plc_comm_errors\""})
        << Nothing << 0 << none;
    QTest::newRow("dump of a faulty header shows what was filed")
        << QStringList{"dump", "parse_errors.h"} << QStringList{"parse_errors.h"} << none
        << containing({"  sub-module 0x00000400 AXIS_SUB_DRIVE \"Drive interface\"\n"})
        << containing({"parse_errors.h:19: error: File: parse_errors.h, couldn't convert 0x1L "
                       "to int\n"})
        << 1 << none;
    QTest::newRow("dump of a missing compiled file")
        << QStringList{"dump", "missing.err"} << none << none << Nothing
        << exactly("missing.err: error: Failed to open file 'missing.err'!\n") << 1 << none;

    // lookup
    QTest::newRow("lookup hexadecimal") << QStringList{"lookup", "0x300401"} << installed << none
                                        << exactly(AxisLookup) << Nothing << 0 << none;
    QTest::newRow("lookup decimal") << QStringList{"lookup", "3146753"} << installed << none
                                    << exactly(AxisLookup) << Nothing << 0 << none;
    QTest::newRow("lookup negative decimal")
        << QStringList{"lookup", "-2143288319"} << installed << none
        << exactly("0x80400401\n"
                   "  module      0x00400000 \"Spindle control\"\n"
                   "  sub-module  0x00000400 SPINDLE_SUB_DRIVE \"Spindle drive\"\n"
                   "  error       SPINDLE_ERR_SPEED_DEVIATION \"Spindle speed out of tolerance, "
                   "feed stopped\"\n")
        << Nothing << 0 << none;
    QTest::newRow("lookup through the global fallback")
        << QStringList{"lookup", "0x300C01"} << installed << none
        << exactly("0x00300C01\n"
                   "  module      0x00300000 \"Axis control\"\n"
                   "  sub-module  0x00000C00 null null\n"
                   "  error       AXIS_ERR_NOT_INITIALISED \"Axis module not initialised\" (from "
                   "the global sub-module)\n")
        << Nothing << 0 << none;
    QTest::newRow("lookup of a whole-code key")
        << QStringList{"lookup", "0x85000021"} << installed << none
        << exactly("0x85000021\n"
                   "  module      0x05000000 \"PLC communication\"\n"
                   "  sub-module  0x00000000 GLOBAL_SUBMODULE \"global_SubModule\"\n"
                   "  error       PLC_ERR_PROTOCOL_CHECKSUM \"Protocol fault: checksum "
                   "mismatch\"\n")
        << Nothing << 0 << none;
    QTest::newRow("lookup of unknown codes")
        << QStringList{"lookup", "0x80300401", "0x300401", "0x9999"} << installed << none
        << exactly(AxisLookup)
        << exactly("oxerr: unknown code 0x80300401: module 0x00300000 (Axis control) has no "
                   "entry for it\n"
                   "oxerr: unknown code 0x00009999: no catalogue of module 0x00000000 found\n")
        << 1 << none;
    QTest::newRow("lookup json")
        << QStringList{"lookup", "--json", "0x300401", "0x9999"} << installed << none
        << containing({"\"code\": \"0x00300401\"", "\"errorSymbol\": \"AXIS_ERR_DRIVE_NOT_READY\"",
                       "\"known\": true", "\"code\": \"0x00009999\"", "\"known\": false",
                       "\"errorText\": null"})
        << exactly("oxerr: unknown code 0x00009999: no catalogue of module 0x00000000 found\n") << 1
        << none;
    QTest::newRow("lookup options override the environment")
        << QStringList{"lookup", "--base", "store", "0x300401"} << stored
        << QStringList{"OXHMI_LOCATION_BASE=nowhere"} << exactly(AxisLookup) << Nothing << 0
        << none;
    QTest::newRow("lookup follows the environment")
        << QStringList{"lookup", "0x300401"} << stored << QStringList{"OXHMI_LOCATION_BASE=nowhere"}
        << Nothing
        << exactly("oxerr: unknown code 0x00300401: no catalogue of module 0x00300000 found\n") << 1
        << none;

    // list
    QTest::newRow("list the default locations")
        << QStringList{"list"} << installed << none << exactly(ModuleList) << Nothing << 0 << none;
    QTest::newRow("list several directories")
        << QStringList{"list", "--appl", "a1", "--appl", "a2", "--base", "store"}
        << QStringList{"a1/0x00300000.err", "a2/0x00400000.err", "store/0x05000000.err"} << none
        << exactly(ModuleList) << Nothing << 0 << none;
    QTest::newRow("list json") << QStringList{"list", "--json", "--base", "store"} << stored << none
                               << containing({"\"moduleCode\": \"0x00300000\"",
                                              "\"moduleName\": \"Axis control\"",
                                              "\"moduleCode\": \"0x05000000\""})
                               << Nothing << 0 << none;
    QTest::newRow("list nothing installed")
        << QStringList{"list"} << none << none << Nothing
        << exactly("oxerr: no compiled catalogues found in \"base\" or \"appl\"\n") << 0 << none;
}

void TestOxErrTool::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, fixtures);
    QFETCH(QStringList, environment);
    QFETCH(Expected, out);
    QFETCH(Expected, err);
    QFETCH(int, status);
    QFETCH(QStringList, created);

    QTemporaryDir work;
    QVERIFY(work.isValid());
    for (const QString& fixture : fixtures) {
        const QString source = fixturePath(fixture);
        QVERIFY2(!source.isNull(), qPrintable(fixture));
        QVERIFY(QDir(work.path()).mkpath(QFileInfo(fixture).path()));
        QVERIFY(QFile::copy(source, work.filePath(fixture)));
    }
    const QStringList before = filesBelow(work.path());

    const Run run = runTool(work.path(), arguments, environment);
    QVERIFY2(matches(out, run.out), qPrintable(QStringLiteral("stdout:\n") + run.out));
    QVERIFY2(matches(err, run.err), qPrintable(QStringLiteral("stderr:\n") + run.err));
    QCOMPARE(run.status, status);

    QStringList after = filesBelow(work.path());
    for (const QString& file : before)
        after.removeOne(file);
    QCOMPARE(after, created);
}

// compile --list: the list names exactly the files on disk, also when the
// run stops early, and replaces what the file held before.
void TestOxErrTool::writtenList_data()
{
    QTest::addColumn<QString>("commandLine");
    QTest::addColumn<QStringList>("fixtures");
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("catalogues");

    // The command line split at blanks.
    QTest::newRow("two headers")
        << QString("compile -o out --list written axis_errors.h spindle_errors.h")
        << QStringList{"axis_errors.h", "spindle_errors.h"}
        << QByteArray("out/0x00300000.err\nout/0x00400000.err\n") << 0
        << QStringList{"out/0x00300000.err", "out/0x00400000.err"};
    QTest::newRow("a run that stops at a faulty header")
        << QString("compile -o out --list written axis_errors.h parse_errors.h spindle_errors.h")
        << QStringList{"axis_errors.h", "parse_errors.h", "spindle_errors.h"}
        << QByteArray("out/0x00300000.err\n") << 1 << QStringList{"out/0x00300000.err"};
    QTest::newRow("a run that keeps going")
        << QString("compile --keep-going --list written axis_errors.h same_code.h spindle_errors.h")
        << QStringList{"axis_errors.h", "same_code.h", "spindle_errors.h"}
        << QByteArray("0x00300000.err\n0x00400000.err\n") << 1
        << QStringList{"0x00300000.err", "0x00400000.err"};
    QTest::newRow("nothing written") << QString("compile --list written missing.h") << QStringList()
                                     << QByteArray("") << 1 << QStringList();
    QTest::newRow("a list that cannot be written")
        << QString("compile -o out --list no/written axis_errors.h") << QStringList{"axis_errors.h"}
        << QByteArray() << 1 << QStringList();
}

void TestOxErrTool::writtenList()
{
    QFETCH(QString, commandLine);
    QFETCH(QStringList, fixtures);
    QFETCH(QByteArray, list);
    QFETCH(int, status);
    QFETCH(QStringList, catalogues);

    QTemporaryDir work;
    QVERIFY(work.isValid());
    QVERIFY(copyFixtures(fixtures, work.path()));
    {
        QFile stale(work.filePath(QStringLiteral("written")));
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write("stale/0x00600000.err\n");
    }

    const Run run = runTool(work.path(), commandLine.split(QLatin1Char(' ')));
    QCOMPARE(run.status, status);
    if (list.isNull()) {
        QVERIFY2(run.err.contains(QLatin1String("oxerr: cannot write the list of written files "
                                                "'no/written': ")),
                 qPrintable(run.err));
    } else {
        QCOMPARE(bytesOf(work.filePath(QStringLiteral("written"))), list);
    }
    const QStringList written = filesBelow(work.path()).filter(QStringLiteral(".err"));
    QCOMPARE(written, catalogues);
}

void TestOxErrTool::roundTrip_data()
{
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<QStringList>("regeneratedFindings");

    QTest::newRow("examples") << QStringList{"axis_errors.h", "plc_comm_errors.h",
                                             "spindle_errors.h"}
                              << "0x85000020"
                              << "PLC_ERR_PROTOCOL_TELEGRAM" << QStringList();
    QTest::newRow("whole-code range") << QStringList{"whole_code_ranges.h"} << "0x81820001"
                                      << "BUS_ERR_TELEGRAM_LOST"
                                      << QStringList{": warning: error value 0x81820021 has bits "
                                                     "outside the error-key field 0x800003FF"};
    QTest::newRow("duplicates") << QStringList{"duplicates.h"} << "0x300402"
                                << "AXIS_ERR_NOT_READY" << QStringList();
}

// compile, list, lookup, decompile and compile again: the second catalogue
// files are byte for byte the first ones.
void TestOxErrTool::roundTrip()
{
    QFETCH(QStringList, headers);
    QFETCH(QString, code);
    QFETCH(QString, symbol);
    QFETCH(QStringList, regeneratedFindings);

    QTemporaryDir work;
    QVERIFY(work.isValid());
    QVERIFY(copyFixtures(headers, work.path()));

    const Run compiled = runTool(work.path(), QStringList{"compile", "-o", "first"} + headers);
    QCOMPARE(compiled.status, 0);
    const QStringList first = QDir(work.filePath(QStringLiteral("first")))
                                  .entryList({QStringLiteral("*.err")}, QDir::Files, QDir::Name);
    QCOMPARE(first.size(), headers.size());

    const Run listed = runTool(work.path(), {"list", "--base", "first"});
    QCOMPARE(listed.status, 0);
    const QStringList lines = listed.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), headers.size());
    for (int i = 0; i < lines.size(); ++i)
        QCOMPARE(lines.at(i).section(QLatin1Char(' '), 0, 0).toLower() + QLatin1String(".err"),
                 first.at(i));

    const Run looked = runTool(work.path(), {"lookup", "--base", "first", code});
    QCOMPARE(looked.status, 0);
    QVERIFY2(looked.out.contains(QStringLiteral("  error       ") + symbol + QLatin1Char(' ')),
             qPrintable(looked.out));

    QStringList compiledFiles;
    for (const QString& file : first)
        compiledFiles << QStringLiteral("first/") + file;
    const Run decompiled =
        runTool(work.path(), QStringList{"decompile", "-o", "headers"} + compiledFiles);
    QCOMPARE(decompiled.err, QString());
    QCOMPARE(decompiled.status, 0);

    const QStringList written = decompiled.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const Run recompiled = runTool(work.path(), QStringList{"compile", "-o", "second"} + written);
    // The regenerated headers keep what the catalogue holds and nothing
    // that the parser dropped.
    QCOMPARE(findings(recompiled.err), regeneratedFindings);
    QCOMPARE(recompiled.status, 0);
    for (const QString& file : first) {
        const QByteArray original = bytesOf(work.filePath(QStringLiteral("first/") + file));
        QVERIFY(!original.isEmpty());
        QCOMPARE(bytesOf(work.filePath(QStringLiteral("second/") + file)), original);
    }
}

// The linter places each parser message at its line by walking the parser's
// states itself. Where its last message differs from the parser's, check
// reports the parser's message without a line: on headers made of random
// marker, define and other lines, that never happens.
void TestOxErrTool::linterFollowsParser()
{
    const QStringList pool{"//**ModuleCode:0x300000",
                           "//**ModuleCode:zz",
                           "//**ModuleName:Axis",
                           "//**ErrBeginSubModules",
                           "//**ErrBeginSubModules // list",
                           "//**ErrEndSubModules",
                           "//**ErrBeginGlobalErrorCodes",
                           "//**ErrEndErrorCodes",
                           "//**ErrBeginErrorCodes:SYM_A",
                           "//**ErrBeginErrorCodes:SYM_B",
                           "//**ErrBeginErrorCodes: SYM_A",
                           "//**ErrBeginErrorCodes SYM_A",
                           "//**Errbeginsubmodules",
                           "//**Name:name",
                           "//**Name:",
                           "//**Text:text",
                           "//**Text:   ",
                           "#define SYM_A 0x400",
                           "#define SYM_B 0x800",
                           "#define SYM_Z 0",
                           "#define E1 0x1",
                           "#define E2 OX_ERR_SUCCESS",
                           "#define E3 OX_ERR_FAIL",
                           "#define E4 1L",
                           "  # define E5 0x80000001 // trailing",
                           "#define E6",
                           "",
                           "// comment",
                           "/* block */",
                           "#include <x.h>",
                           "int x;"};
    QTemporaryDir work;
    QVERIFY(work.isValid());
    QRandomGenerator random(20261222);
    QStringList headers;
    for (int i = 0; i < 300; ++i) {
        const QString name = QStringLiteral("random%1.h").arg(i);
        QFile file(work.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        const int lines = random.bounded(1, 40);
        for (int line = 0; line < lines; ++line) {
            // The unconvertible module code ends the reading: keep it rare.
            int pick = random.bounded(pool.size());
            if (pick == 1 && random.bounded(4) != 0)
                pick = 0;
            file.write(pool.at(pick).toUtf8() + '\n');
        }
        headers << name;
    }
    const Run run = runTool(work.path(), QStringList{"check"} + headers);
    QVERIFY(run.status == 0 || run.status == 1);
    // The random headers do reach every kind of parser message.
    QVERIFY(run.err.count(QStringLiteral(": error: File: ")) > 100);
    for (const QString& line : run.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString location = line.section(QLatin1String(": "), 0, 0);
        const QString text = line.section(QLatin1String(": "), 1);
        QVERIFY2(location.contains(QLatin1Char(':')) ||
                     text.startsWith(QLatin1String("error: no "
                                                   "module code")),
                 qPrintable(line));
    }
}

QTEST_GUILESS_MAIN(TestOxErrTool)
#include "tst_oxerrtool.moc"
