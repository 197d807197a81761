/*
 * Runs the oxerr command-line tool as a child process and compares its exit status, its two output
 * streams and the files it leaves behind with written expectations. initTestCase() first builds
 * compiled catalogues with the library in m_generated, where fixturePath() later finds them beside
 * the stored fixtures and the example headers. A test then works in a temporary directory of its
 * own: inputs are copied or written there, the tool is started in it, and matches(), reportedFor()
 * or a JSON parse judges the result. The _data slots supply rows that the slot of the same name
 * fetches by column name. Several tests check the tool against a second source: the library's
 * parser, Qt's JSON writer, or another command or format of the tool.
 */
#include "header/oxerrparseraccess.h"
#include "oxerrtestfiles.h"
#include "oxerrtestprocess.h"

#include <oxerr/oxerrheaderfileparser.h>
#include <oxerr/oxerrversion.h>

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QProcess>
#include <QtCore/QRandomGenerator>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTextCodec>
#include <QtCore/QThread>
#include <QtCore/QUrl>
#include <QtCore/QtEndian>
#include <QtTest/QtTest>

#include <cerrno>

#ifdef Q_OS_WIN
#include <qt_windows.h>
// Words of 16-bit Windows that windows.h still defines away; used here.
#undef near
#undef far
#endif
#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// What a stream must show: the exact text, or each of some parts.
struct Expected
{
    // Chooses how matches() reads texts: true compares the whole stream with the first text, false
    // asks that each text occurs somewhere in the stream, in whatever order.
    bool exact;
    // One text for an exact expectation, the wanted parts for the other form. With exact false an
    // empty list matches every output, since matches() then has no part that could be missing.
    QStringList texts;
};

// An exact expectation takes in the line ends and the summary line as well, so one extra line from
// the tool fails the row. The help texts and JSON documents, which hold more than a row wants to
// pin down, mostly go through containing() instead.
Expected exactly(const QString& text)
{
    return Expected{true, {text}};
}

// The system's words for a file that is not there, as the tool words them:
// "no such file or directory" on Linux, Windows's own text there.
QString missingFileReason()
{
    // The reason exists only because open() fails. A file of this name in the temporary directory
    // would leave errorString() without the system's words, and the rows built on them would no
    // longer match.
    QFile missing(QDir::temp().filePath(QStringLiteral("oxerr-test-no-such-file")));
    missing.open(QIODevice::ReadOnly);
    QString reason = missing.errorString();
    // The first letter is lowered only when a lower-case one follows: "No such file" becomes "no
    // such file", while a reason that begins with an abbreviation, such as "I/O error", stays as
    // it is.
    if (reason.size() > 1 && reason.at(1).isLower())
        reason[0] = reason.at(0).toLower();
    return reason;
}

// The order of the parts and how often they occur are not compared, and neither is what stands
// between them.
Expected containing(const QStringList& parts)
{
    return Expected{false, parts};
}

// For a stream that must stay empty. The text is a null string, yet it equals an empty one as
// well, because QString's == does not tell the two apart.
const Expected Nothing = exactly(QString());

using Run = OxErrTest::ProcessRun;

// A file that cannot be opened gives the same empty array as an empty file, so a caller for which
// the difference matters has to test isEmpty() itself, as roundTrip() and namedPipe() do.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every file below dir, relative to it, sorted.
QStringList filesBelow(const QString& dir)
{
    // Directories are not listed, so an output directory that was made but stayed empty does not
    // count as a created file. A dir that does not exist gives an empty list too, which the tests
    // of refused writes rely on.
    QStringList result;
    QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        result << QDir(dir).relativeFilePath(it.next());
    // QDirIterator promises no order. Sorting makes the list comparable with the lists written in
    // the rows, which must therefore be sorted the same way: "-Wlist" comes before
    // "out/0x00300000.err", because '-' sorts before letters.
    result.sort();
    return result;
}

// The texts of compiler-form findings, without file and line, and without
// the summary line.
QStringList findings(const QString& err)
{
    QStringList result;
    for (const QString& line : err.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // The cut is made at the first ": " and keeps it: "headers/x.h:17: warning: error value"
        // leaves ": warning: error value". That is why the expectation in roundTrip_data() starts
        // with a colon.
        if (!line.startsWith(QLatin1String("oxerr ")))
            result << line.mid(line.indexOf(QLatin1String(": ")));
    }
    return result;
}

// Judges one stream. For the form with parts the first missing one decides; the caller prints the
// whole stream on failure, so the reader can see which part it was.
bool matches(const Expected& expected, const QString& actual)
{
    // value(0) instead of at(0): an exact expectation without a text then demands empty output and
    // does not read beyond the list.
    if (expected.exact)
        return actual == expected.texts.value(0);
    for (const QString& part : expected.texts) {
        if (!actual.contains(part))
            return false;
    }
    return true;
}

// What lookup prints for 0x00300401, which splits into module 0x00300000, sub-module 0x00000400
// and error key 1. The hexadecimal and the decimal row share it, and so does the row that looks
// the code up twice.
const char AxisLookup[] = "0x00300401\n"
                          "  module      0x00300000 \"Axis control\"\n"
                          "  sub-module  0x00000400 AXIS_SUB_DRIVE \"Drive interface\"\n"
                          "  error       AXIS_ERR_DRIVE_NOT_READY \"Drive not ready\"\n";

// The modules stand in the order of their codes, not of the directories that hold them: the row
// that spreads the three files over a1, a2 and store expects the same text as the row with all of
// them in base.
const char ModuleList[] = "0x00300000 Axis control\n"
                          "0x00400000 Spindle control\n"
                          "0x05000000 PLC communication\n";

// One finding of 'oxerr check': where, how severe, and words its text holds.
struct Finding
{
    // Counted from 1; 0 stands for a finding about the file as a whole, which the tool prints
    // without a line number.
    int line;
    // "error" or "warning". headerFindings() also derives the expected exit status and the counts
    // of the summary line from it, so a wrong severity in a row shows up in several places.
    QString severity;
    // Each word must occur in the text that follows the severity. A word that begins with '!' must
    // not occur: "!write 0x" demands that no replacement value is offered.
    QStringList words;
    // 0: the finding has no column; -1: not checked.
    int column = -1;
};
using Findings = QList<Finding>;

// Leaves column at -1, so the row says nothing about the column. Use the other overload where the
// position within the line matters.
Finding at(int line, const char* severity, const QStringList& words)
{
    return Finding{line, QLatin1String(severity), words};
}

// Checks the column too. In "#define E_A 10" the name starts at column 9 and the value at column
// 13, which is why these two numbers recur in the rows; 0 would demand a finding printed without a
// column.
Finding at(int line, int column, const char* severity, const QStringList& words)
{
    return Finding{line, QLatin1String(severity), words, column};
}

// "FILE:LINE:COLUMN: SEVERITY: TEXT" lines of a file (line 0 without
// ":LINE", column 0 without ":COLUMN").
struct Reported
{
    // 0 when the tool printed the file name without a line.
    int line;
    QString severity;
    // Everything after the severity, including later ": " sequences and the kind in brackets at
    // the end.
    QString text;
    int column = 0;
};

// Picks the findings of one file out of the tool's standard error. The order of the lines is kept,
// and headerFindings() relies on that when it compares the two lists index by index.
QList<Reported> reportedFor(const QString& file, const QString& err)
{
    QList<Reported> result;
    for (const QString& line : err.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // With the colon in the comparison "a.h" does not take the lines of "a.hpp". Summary lines
        // begin with the tool's name and are passed over here as well.
        if (!line.startsWith(file + QLatin1Char(':')))
            continue;
        const QString rest = line.mid(file.size() + 1);
        // The first ": " ends the place. "snippet.h:4:13: error: text" leaves the rest "4:13:
        // error: text" and lineEnd 4.
        const int lineEnd = rest.indexOf(QLatin1String(": "));
        int number = 0;
        int column = 0;
        // Start value for a finding without a line: "snippet.h: error: text" leaves " error:
        // text", and the blank is skipped. The branch below replaces it when a place is there.
        QString tail = rest.mid(1);
        if (lineEnd > 0 && !rest.startsWith(QLatin1Char(' '))) {
            const QString place = rest.left(lineEnd);
            // section() counts from 0. For a place of "17" the second section is empty and
            // converts to 0, which is how a missing column becomes column 0.
            number = place.section(QLatin1Char(':'), 0, 0).toInt();
            column = place.section(QLatin1Char(':'), 1, 1).toInt();
            tail = rest.mid(lineEnd + 2);
        }
        // The first section is the severity; the second call has no end index, so it keeps the
        // rest of the line whole even when the text has ": " in it.
        result << Reported{number, tail.section(QLatin1String(": "), 0, 0),
                           tail.section(QLatin1String(": "), 1), column};
    }
    return result;
}

} // namespace

// QtTest keeps the cells of a row in QVariant, so both types have to be declared before
// addColumn() and QFETCH can use them. The macro specialises a Qt template and must stand at
// global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Expected)
Q_DECLARE_METATYPE(Findings)

class TestOxErrTool : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this slot once before the others. If it fails, none of the test slots run, so
    // they may take the generated catalogues for granted.
    void initTestCase();
    // QtTest pairs a slot with the slot of the same name plus "_data": the latter fills the table
    // first, then the test is called once for each row. Renaming one of the two without the other
    // leaves the test without its rows.
    void commandLine_data();
    void commandLine();
    void writtenList_data();
    void writtenList();
    void roundTrip_data();
    void roundTrip();
    void headerFindings_data();
    void headerFindings();
    void findingOptions_data();
    void findingOptions();
    void findingRules_data();
    void findingRules();
    void compileDocumentsAreCheck_data();
    void compileDocumentsAreCheck();
    void sarifLocations_data();
    void sarifLocations();
    void sarifFixesAreWhatFixWrites_data();
    void sarifFixesAreWhatFixWrites();
    void fixHeaders_data();
    void fixHeaders();
    void inputs_data();
    void inputs();
    void namedPipe_data();
    void namedPipe();
    void decompileKeepsHeaders();
    void writtenFilesAreTheSameOnEverySystem();
    void decompileRefusesWhatCReadsOtherwise_data();
    void decompileRefusesWhatCReadsOtherwise();
    void dumpJsonAsQtWritesIt_data();
    void dumpJsonAsQtWritesIt();
    void compileWriteFailure();
    void largeRegularHeader_data();
    void largeRegularHeader();
    void linterFollowsParser();

private:
    // Gives a null string when none of the searched directories has the file. runCase() and
    // dumpJsonAsQtWritesIt() test for that.
    QString fixturePath(const QString& name) const;
    // Returns false at the first name that cannot be copied; the files copied before it stay.
    bool copyFixtures(const QStringList& names, const QString& dir) const;
    // environment holds NAME=value entries, and input is what the tool finds on its standard
    // input. Both are empty by default.
    Run runTool(const QString& workDir, const QStringList& arguments,
                const QStringList& environment = {}, const QByteArray& input = {}) const;
    // The QVERIFY2 inside returns from this helper only. A failed save is recorded as a failure of
    // the running test, but the caller goes on with its next statement.
    void saveCatalogue(const QString& name, const OxErrModule& module);
    // copies holds pairs, not single names: the place in the work directory, then the fixture to
    // put there. The checks inside return from this helper, so a caller should have nothing left
    // to do after it.
    void runCase(const QStringList& copies, const QStringList& arguments,
                 const QStringList& environment, const QByteArray& input, const Expected& out,
                 const Expected& err, int status, const QStringList& created) const;

    // Lives as long as the test object and is deleted with it. fixturePath() searches it last, so
    // a stored fixture or an example header of the same name would be found instead.
    QTemporaryDir m_generated;
};

// Compiled catalogues are made here with the library, so that the tool
// reads files it did not write itself.
void TestOxErrTool::initTestCase()
{
    QVERIFY(m_generated.isValid());
    // Every example header becomes a catalogue named by its module code, such as 0x00300000.err
    // for axis_errors.h. The rows below copy these files to base/, store/ and elsewhere to play an
    // installation.
    for (const QString& header :
         QDir(QStringLiteral(OXERR_EXAMPLES_DIR)).entryList({QStringLiteral("*.h")})) {
        // A new converter for each header, so that nothing parsed from one can reach the catalogue
        // of the next.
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
    // moduleName and textContext are left null while textFile is set to an empty string. The dump
    // rows expect null for the former and "" for the latter, so setting one of the null fields
    // here would break them.
    nulls.moduleCode = 0x600000;
    nulls.textFile = QStringLiteral("");
    nulls.headerBaseName = QStringLiteral("nulls");
    OxErrSubModule sub;
    sub.code = 0x400;
    // The name is empty and the symbol stays null, the other way round from the error entry below,
    // so both fields are seen in both states.
    sub.name = QStringLiteral("");
    // The arguments are symbol, then text: an empty symbol and a null text, which dump prints as
    // 0x00000001 "" null.
    OxErrSymbolText entry(QStringLiteral(""), QString());
    entry.code = 1;
    sub.errorCodes.insert(1, entry);
    nulls.subModules.insert(0x400, sub);
    saveCatalogue(QStringLiteral("nulls.err"), nulls);

    // Two sub-modules of one symbol, the errors under the second.
    OxErrModule shared;
    shared.moduleCode = 0x800000;
    shared.headerBaseName = QStringLiteral("shared");
    OxErrSubModule first;
    first.code = 0x400;
    first.symbol = QStringLiteral("SUB_D");
    shared.subModules.insert(0x400, first);
    // The copy takes over the symbol. It is made before an error is inserted, so the sub-module
    // 0x400 stays without errors and the whole content belongs to 0x800.
    OxErrSubModule second = first;
    second.code = 0x800;
    OxErrSymbolText moved(QStringLiteral("E_1"), QStringLiteral("t"));
    moved.code = 1;
    second.errorCodes.insert(1, moved);
    shared.subModules.insert(0x800, second);
    saveCatalogue(QStringLiteral("shared.err"), shared);

    // A header name that would leave the output directory.
    OxErrModule evil;
    evil.moduleCode = 0x700000;
    evil.headerBaseName = QStringLiteral("../evil");
    saveCatalogue(QStringLiteral("evil.err"), evil);

    // A module name that would end a line and speak to a terminal.
    OxErrModule controls;
    controls.moduleCode = 0xA00000;
    // Holds an escape, a line feed and a null character; the rows of list and lookup expect them
    // printed as \x1b, \x0a and \x00. The hexadecimal escape in the literal ends at '[' because
    // that is no hexadecimal digit.
    controls.moduleName = QStringLiteral("Evil\x1B[31m\nmodule") + QChar(0) + QStringLiteral("x");
    controls.headerBaseName = QStringLiteral("controls");
    saveCatalogue(QStringLiteral("controls.err"), controls);

    // Entries whose recorded code is not the key they are filed under, in a
    // module without a global sub-module: one records its whole code, one
    // the error key of another entry.
    OxErrModule recoded;
    // lookup has to go by the key of the map and not by the recorded code. Because the module has
    // no sub-module 0, an answer marked as coming from the global sub-module would be plainly
    // wrong.
    recoded.moduleCode = 0xB00000;
    recoded.moduleName = QStringLiteral("Recoded");
    recoded.headerBaseName = QStringLiteral("recoded");
    OxErrSubModule drive;
    drive.code = 0x400;
    drive.name = QStringLiteral("Drive");
    drive.symbol = QStringLiteral("RC_SUB");
    OxErrSymbolText whole(QStringLiteral("RC_WHOLE"), QStringLiteral("Whole code recorded"));
    // Records 0xB00000 | 0x400 | 1 although it is filed under key 1.
    whole.code = 0xB00401;
    drive.errorCodes.insert(1, whole);
    OxErrSymbolText other(QStringLiteral("RC_OTHER"), QStringLiteral("Another key recorded"));
    // Filed under key 2 but records 1, the key of RC_WHOLE. A look-up of 0xB00402 must still give
    // RC_OTHER.
    other.code = 1;
    drive.errorCodes.insert(2, other);
    recoded.subModules.insert(0x400, drive);
    saveCatalogue(QStringLiteral("recoded.err"), recoded);

    // Every kind of character that JSON escapes or passes, lone surrogates
    // among them.
    OxErrModule characters;
    characters.moduleCode = 0xD00000;
    characters.moduleName = QStringLiteral("quote \" backslash \\ slash / tab \t end");
    // In order: a high surrogate before a letter, a low one after a letter, the valid pair DBFF
    // DFFF, and then DC00 and D801, which belong to nothing. A writer that pairs surrogates
    // carelessly would join the wrong ones.
    characters.textFile = QString(QChar(0xD800)) + QStringLiteral("lone high, lone low") +
                          QChar(0xDC01) + QChar(0xDBFF) + QChar(0xDFFF) + QChar(0xDC00) +
                          QChar(0xD801);
    // Characters of two, three and four bytes in UTF-8, then DEL, two C1 control characters and
    // the noncharacter U+FFFE.
    characters.textContext = QStringLiteral("\u00e4\u20ac\U0001F600 \x7F\u0080\u009B\uFFFE");
    characters.headerBaseName = QStringLiteral("characters");
    OxErrSubModule all;
    all.code = 0x400;
    all.symbol = QStringLiteral("\b\f\n\r\x01\x1F");
    // One entry for each ASCII character, which is its symbol. The text is the same character for
    // an odd u and U+0100 + u for an even one: 0x41 gives "A" with "A", 0x42 gives "B" with
    // U+0142.
    for (ushort u = 0; u < 0x80; ++u) {
        OxErrSymbolText entry(QString(QChar(u)), QString(u % 2 ? QChar(u) : QChar(0x100 + u)));
        // The keys run from 1 to 128. Key 0 is left out; a header cannot file an error under 0
        // either.
        entry.code = u + 1;
        all.errorCodes.insert(u + 1, entry);
    }
    characters.subModules.insert(0x400, all);
    saveCatalogue(QStringLiteral("characters.err"), characters);
}

void TestOxErrTool::saveCatalogue(const QString& name, const OxErrModule& module)
{
    OxErrHeaderFileParser converter;
    // Puts the module straight into the converter, without a header being parsed. In this way
    // values that no header could yield, such as null symbols or a recorded code unlike its key,
    // get into a compiled file.
    OxErrParserAccess::module(converter) = module;
    QString message;
    QVERIFY2(converter.saveBinaryFile(m_generated.filePath(name), message), qPrintable(message));
}

// A fixture is found by its file name among the fixtures, the example
// headers and the generated catalogues.
QString TestOxErrTool::fixturePath(const QString& name) const
{
    // Only the last component is searched for: "base/0x00300000.err" finds 0x00300000.err, while
    // the caller uses the full name for the place of the copy.
    const QString fileName = QFileInfo(name).fileName();
    // The first directory that has the file wins, in the order fixtures, examples, generated
    // catalogues. A new fixture must not take the name of a file that rows expect from one of the
    // later directories.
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
        // QFile::copy() neither makes directories nor replaces a file, so the names passed here
        // must be plain and different. For names with a directory use runCase(), which makes it
        // first.
        if (!QFile::copy(fixturePath(name), QDir(dir).filePath(name)))
            return false;
    }
    return true;
}

// The tests start the tool through this method except namedPipe(), dumpJsonAsQtWritesIt() and
// compileWriteFailure(), which handle a QProcess of their own.
Run TestOxErrTool::runTool(const QString& workDir, const QStringList& arguments,
                           const QStringList& environment, const QByteArray& input) const
{
    return OxErrTest::runProgram(QStringLiteral(OXERR_TOOL_PATH), arguments, workDir,
                                 OxErrTest::programEnvironment(environment), input);
}

void TestOxErrTool::commandLine_data()
{
    // QFETCH in commandLine() finds a column by its name and type, so both must agree with the
    // ones given here.
    QTest::addColumn<QStringList>("arguments");
    // Each fixture is copied under the same relative path, so "base/0x00300000.err" also lays out
    // the directory structure.
    QTest::addColumn<QStringList>("fixtures");
    // NAME=value entries for the tool's environment.
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<Expected>("out");
    QTest::addColumn<Expected>("err");
    // 0 is success, 2 a command line that cannot be used; 1 stands for what went wrong in between,
    // such as a finding that is an error, a file that cannot be read or an unknown code.
    QTest::addColumn<int>("status");
    // The files that exist after the run and did not before, sorted. An empty list demands that
    // the run made none.
    QTest::addColumn<QStringList>("created");

    const QStringList none;
    // Below base, one of the two directories that lookup and list search when no option names
    // another. The set called stored holds the same catalogues in a place that has to be named
    // with --base.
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
    // The tool rejects the option before it looks for a command, so the hint points to the general
    // help and not to that of a command.
    QTest::newRow("unknown tool option")
        << QStringList{"--frob"} << none << none << Nothing
        << exactly("oxerr: unknown option 'frob' (see 'oxerr --help')\n") << 2 << none;
    QTest::newRow("help for an unknown command")
        << QStringList{"help", "frob"} << none << none << Nothing
        << exactly("oxerr: unknown command 'frob' (see 'oxerr --help')\n") << 2 << none;
    // The header exists, yet nothing is compiled: a wrong option ends the run before the first
    // input is opened.
    QTest::newRow("unknown command option")
        << QStringList{"compile", "--frob", "axis_errors.h"} << QStringList{"axis_errors.h"} << none
        << Nothing << exactly("oxerr compile: unknown option 'frob' (see 'oxerr help compile')\n")
        << 2 << none;
    QTest::newRow("missing header")
        << QStringList{"compile", "-o", "out"} << none << none << Nothing
        << exactly("oxerr compile: missing HEADER (see 'oxerr help compile')\n") << 2 << none;
    QTest::newRow("missing option value")
        << QStringList{"compile", "-o"} << none << none << Nothing
        << exactly("oxerr compile: missing value after '-o' (see 'oxerr help compile')\n") << 2
        << none;
    QTest::newRow("check without header")
        << QStringList{"check"} << none << none << Nothing
        << exactly("oxerr check: missing HEADER (see 'oxerr help check')\n") << 2 << none;
    QTest::newRow("decompile of a header")
        << QStringList{"decompile", "axis_errors.h"} << QStringList{"axis_errors.h"} << none
        << Nothing
        << exactly("oxerr decompile: 'axis_errors.h' is a header, no compiled catalogue (see "
                   "'oxerr help decompile')\n")
        << 2 << none;
    QTest::newRow("lookup without code")
        << QStringList{"lookup"} << none << none << Nothing
        << exactly("oxerr lookup: missing CODE (see 'oxerr help lookup')\n") << 2 << none;
    // Each is bad in its own way: no digits, a prefix alone, a letter beyond F, letters after a
    // decimal number, a plus sign. The good code before it must not be answered, as the empty
    // standard output shows: the codes are checked before the first look-up.
    for (const char* bad : {"xyz", "0x", "0x1G", "12abc", "+5"}) {
        QTest::addRow("bad code %s", bad)
            << QStringList{"lookup", "0x300401", bad} << installed << none << Nothing
            << exactly(QStringLiteral("oxerr lookup: bad code '%1' (write 0x and hexadecimal "
                                      "digits, or a decimal number) (see 'oxerr help lookup')\n")
                           .arg(QLatin1String(bad)))
            << 2 << none;
    }
    // Codes may be written signed or unsigned, which sets the limits. 0x100000000 and 4294967296
    // are both 2^32, one above the largest value, and -2147483649 is one below -2^31. The message
    // names the limit in the notation the user chose.
    const struct
    {
        const char* code;
        const char* problem;
    } outOfRange[] = {{"0x100000000", "is beyond 32 bits (at most 0xFFFFFFFF)"},
                      {"4294967296", "is beyond 32 bits (at most 4294967295)"},
                      {"-2147483649", "is beyond 32 bits (at least -2147483648)"},
                      {"0123", "has a leading zero, which leaves its base open (write 0x123 for "
                               "hexadecimal or 123 for decimal)"}};
    // The expected text is put together from the code and its problem, so a new limit needs only a
    // line in the table.
    for (const auto& row : outOfRange) {
        QTest::addRow("code %s", row.code)
            << QStringList{"lookup", row.code} << installed << none << Nothing
            << exactly(QStringLiteral("oxerr lookup: code '%1' %2 (see 'oxerr help lookup')\n")
                           .arg(QLatin1String(row.code), QLatin1String(row.problem)))
            << 2 << none;
    }
    QTest::newRow("list with an argument")
        << QStringList{"list", "extra"} << none << none << Nothing
        << exactly("oxerr list: unexpected argument 'extra' (see 'oxerr help list')\n") << 2
        << none;

    // Help and version.
    QTest::newRow("tool help") << QStringList{"--help"} << none << none
                               << containing({"Usage: oxerr COMMAND", "  compile", "  decompile",
                                              "  check", "  dump", "  lookup", "  list", "  diff",
                                              "  help", "Exit status: 0 success, 1"})
                               << Nothing << 0 << none;
    // The usage line and the options are checked as parts, so the wording of the explanations may
    // change without touching this row.
    QTest::newRow("help command")
        << QStringList{"help", "lookup"} << none << none
        << containing({"Usage: oxerr lookup [--base DIR]... [--appl DIR]... [--language LANG] "
                       "[--json] [--format FORMAT] CODE...",
                       "--base <DIR>", "--appl <DIR>", "--language <LANG>", "--json",
                       "--format <FORMAT>", "-q, --quiet"})
        << Nothing << 0 << none;
    // A usage text without options is short enough to be compared whole.
    QTest::newRow("help help") << QStringList{"help", "help"} << none << none
                               << exactly("Usage: oxerr help [COMMAND]\n\nShow the commands of "
                                          "the tool, or the usage and options of COMMAND.\n")
                               << Nothing << 0 << none;
    QTest::newRow("command help option")
        << QStringList{"compile", "--help"} << none << none
        << containing({"Usage: oxerr compile [-o DIR] [--keep-going] [--werror] [-W[no-]KIND] "
                       "[-W[no-]error[=KIND]] [-w] [--max-errors N] [--format FORMAT] [-q] "
                       "[--list FILE] HEADER...",
                       "-o, --output <DIR>", "--keep-going", "--werror", "  -w ", "-q, --quiet",
                       "--list <FILE>", "--max-errors <N>", "--format <FORMAT>"})
        << Nothing << 0 << none;
    // What follows "build 000 " is left open, so the row does not depend on when the tool was
    // built.
    QTest::newRow("version") << QStringList{"--version"} << none << none
                             << containing({"oxerr 1.0.0.0\n", "build 000 "}) << Nothing << 0
                             << none;

    // compile
    QTest::newRow("compile into a directory")
        << QStringList{"compile", "-o", "out", "axis_errors.h", "spindle_errors.h"}
        << QStringList{"axis_errors.h", "spindle_errors.h"} << none
        << exactly("out/0x00300000.err\nout/0x00400000.err\n")
        << exactly("oxerr compile: 2 headers compiled, 0 failed\n") << 0
        << QStringList{"out/0x00300000.err", "out/0x00400000.err"};
    // -q takes away the paths on standard output and the summary on standard error, but not the
    // files.
    QTest::newRow("compile quietly")
        << QStringList{"compile", "-q", "-o", "out", "axis_errors.h", "spindle_errors.h"}
        << QStringList{"axis_errors.h", "spindle_errors.h"} << none << Nothing << Nothing << 0
        << QStringList{"out/0x00300000.err", "out/0x00400000.err"};
    // When a header fails, compile prints its summary in spite of --quiet. check differs here: its
    // -q leaves out the summary even when there are errors, as a row of findingOptions_data()
    // shows.
    QTest::newRow("compile quietly still tells its failures")
        << QStringList{"compile", "--quiet", "-o", "out", "no_module_code.h"}
        << QStringList{"no_module_code.h"} << none << Nothing
        << exactly("no_module_code.h: error: no module code (the header has no "
                   "'//**ModuleCode:' marker) [-Wmodule-code]\n"
                   "oxerr compile: 0 headers compiled, 1 failed (1 error)\n")
        << 1 << none;
    // The warning becomes an error and stops the run at the first header, so axis_errors.h is
    // counted as not tried: 0 compiled, 1 failed and 1 not tried make up the two headers given.
    QTest::newRow("compile refuses warnings with --werror")
        << QStringList{"compile", "--werror", "-o", "out", "whole_code_ranges.h", "axis_errors.h"}
        << QStringList{"whole_code_ranges.h", "axis_errors.h"} << none << Nothing
        << exactly("whole_code_ranges.h:17: error: error value 0x81820021 has bits outside "
                   "the error-key field 0x800003FF [-Werror=field-bits]\n"
                   "oxerr compile: 0 headers compiled, 1 failed, 1 not tried (stopped at the "
                   "first failure; --keep-going goes on) (1 error)\n")
        << 1 << none;
    // The proposed code is the given one with the foreign bits removed: 0x00300001 & 0x7FF00000 is
    // 0x00300000. Under its own name the file could not be found by the database, so this is an
    // error and no file is written.
    QTest::newRow("compile refuses a module code beyond its field")
        << QStringList{"compile", "-o", "out", "code_fields.h"} << QStringList{"code_fields.h"}
        << none << Nothing
        << containing({"code_fields.h:1:16: error: module code 0x00300001 has bits outside the "
                       "module field 0x7FF00000: its file would be named 0x00300001.err, but "
                       "the database seeks 0x00300000.err; write '//**ModuleCode:0x00300000' "
                       "[-Wmodule-code]\n",
                       "oxerr compile: 0 headers compiled, 1 failed (1 error and 5 warnings)\n"})
        << 1 << none;
    // Without -o the path on standard output has no directory in front.
    QTest::newRow("compile into the current directory")
        << QStringList{"compile", "axis_errors.h"} << QStringList{"axis_errors.h"} << none
        << exactly("0x00300000.err\n") << exactly("oxerr compile: 1 header compiled, 0 failed\n")
        << 0 << QStringList{"0x00300000.err"};
    // The faulty header comes first, so the second one is not touched and no catalogue appears.
    // Compare the next row, where --keep-going lets the good header through.
    QTest::newRow("compile stops at a faulty header")
        << QStringList{"compile", "-o", "out", "parse_errors.h", "axis_errors.h"}
        << QStringList{"parse_errors.h", "axis_errors.h"} << none << Nothing
        << containing({"parse_errors.h:5:9: error: sub-module AXIS_SUB_LIMITS has no",
                       "parse_errors.h:19:22: error: line is no valid define",
                       "oxerr compile: 0 headers compiled, 1 failed, 1 not tried (stopped at the "
                       "first failure; --keep-going goes on) (4 errors and 1 warning)\n"})
        << 1 << none;
    // One failure is enough for status 1, even though the other header was compiled and its
    // catalogue stays.
    QTest::newRow("compile keeps going")
        << QStringList{"compile", "--keep-going", "-o", "out", "no_module_code.h", "axis_errors.h"}
        << QStringList{"no_module_code.h", "axis_errors.h"} << none
        << exactly("out/0x00300000.err\n")
        << exactly("no_module_code.h: error: no module code (the header has no "
                   "'//**ModuleCode:' marker) [-Wmodule-code]\n"
                   "oxerr compile: 1 header compiled, 1 failed (1 error)\n")
        << 1 << QStringList{"out/0x00300000.err"};
    QTest::newRow("compile of an unconvertible module code")
        << QStringList{"compile", "-o", "out", "bad_module_code.h"}
        << QStringList{"bad_module_code.h"} << none << Nothing
        << exactly("bad_module_code.h:2:16: error: module code '0x3G0000' does not convert to a "
                   "number; nothing after this line is read [-Wmodule-code]\n"
                   "oxerr compile: 0 headers compiled, 1 failed (1 error)\n")
        << 1 << none;
    QTest::newRow("compile of module code 0")
        << QStringList{"compile", "-o", "out", "zero_module_code.h"}
        << QStringList{"zero_module_code.h"} << none << Nothing
        << exactly(
               "zero_module_code.h:1: error: module code 0 gives no valid module [-Wmodule-code]\n"
               "oxerr compile: 0 headers compiled, 1 failed (1 error)\n")
        << 1 << none;
    // Both headers would write 0x00300000.err. The one named first keeps the file, the later one
    // is refused, and --keep-going still takes spindle_errors.h after it. The warning about the
    // empty catalogue is printed for the refused header too.
    QTest::newRow("compile of two headers of one module")
        << QStringList{"compile",     "--keep-going",    "-o", "out", "axis_errors.h",
                       "same_code.h", "spindle_errors.h"}
        << QStringList{"axis_errors.h", "same_code.h", "spindle_errors.h"} << none
        << exactly("out/0x00300000.err\nout/0x00400000.err\n")
        << exactly("same_code.h: warning: the header files no error code, so its catalogue is "
                   "empty: put the error defines between '//**ErrBeginGlobalErrorCodes' and "
                   "'//**ErrEndErrorCodes', each after its '//**Text:' line "
                   "[-Wempty-catalogue]\n"
                   "same_code.h: error: module code 0x00300000 is also given by axis_errors.h; "
                   "nothing is written for this header\n"
                   "oxerr compile: 2 headers compiled, 1 failed (1 error and 1 warning)\n")
        << 1 << QStringList{"out/0x00300000.err", "out/0x00400000.err"};
    // An empty catalogue is written, but never without a word; --werror
    // refuses it.
    QTest::newRow("compile of a header that files no error code")
        << QStringList{"compile", "-o", "out", "same_code.h"} << QStringList{"same_code.h"} << none
        << exactly("out/0x00300000.err\n")
        << containing({"same_code.h: warning: the header files no error code, so its catalogue "
                       "is empty",
                       "oxerr compile: 1 header compiled, 0 failed (1 warning)\n"})
        << 0 << QStringList{"out/0x00300000.err"};
    // Same header as in the row before, but the warning is now an error, so status 1 and no file.
    QTest::newRow("compile --werror refuses an empty catalogue")
        << QStringList{"compile", "--werror", "-o", "out", "same_code.h"}
        << QStringList{"same_code.h"} << none << Nothing
        << containing(
               {"same_code.h: error: the header files no error code", "[-Werror=empty-catalogue]"})
        << 1 << none;
    // The reason comes from missingFileReason(), because its wording depends on the system.
    QTest::newRow("compile of a missing header")
        << QStringList{"compile", "-o", "out", "missing.h"} << none << none << Nothing
        << exactly(QStringLiteral("missing.h: error: ") + missingFileReason() +
                   QStringLiteral("\noxerr compile: 0 headers compiled, 1 failed (1 error)\n"))
        << 1 << none;
    // A warning alone fails nothing: the catalogue is written and the status is 0, but the summary
    // counts it.
    QTest::newRow("compile shows warnings")
        << QStringList{"compile", "-o", "out", "whole_code_ranges.h"}
        << QStringList{"whole_code_ranges.h"} << none << exactly("out/0x01800000.err\n")
        << exactly("whole_code_ranges.h:17: warning: error value 0x81820021 has bits outside "
                   "the error-key field 0x800003FF [-Wfield-bits]\n"
                   "oxerr compile: 1 header compiled, 0 failed (1 warning)\n")
        << 0 << QStringList{"out/0x01800000.err"};

    // Standard output has to stay one JSON document, so the path of the catalogue moves to
    // standard error as a "wrote" line.
    QTest::newRow("compile --format json: the findings on standard output, the paths not")
        << QStringList{"compile", "--format", "json", "-o", "out", "whole_code_ranges.h"}
        << QStringList{"whole_code_ranges.h"} << none
        << containing({"\"file\": \"whole_code_ranges.h\"", "\"kind\": \"field-bits\""})
        << exactly("oxerr compile: wrote out/0x01800000.err\n"
                   "oxerr compile: 1 header compiled, 0 failed (1 warning)\n")
        << 0 << QStringList{"out/0x01800000.err"};
    // A header without findings still gives a whole log, with an empty results array. The blanks
    // in the expected text are those of the indented layout. -q removes the "wrote" line as well.
    QTest::newRow("compile --format sarif -q")
        << QStringList{"compile", "--format", "sarif", "-q", "-o", "out", "axis_errors.h"}
        << QStringList{"axis_errors.h"} << none << containing({"\"results\": [\n            ]"})
        << Nothing << 0 << QStringList{"out/0x00300000.err"};
    // Both options claim standard output. The conflict is told as wrong usage, before a header is
    // compiled.
    QTest::newRow("compile --format json -o - is refused")
        << QStringList{"compile", "--format", "json", "-o", "-", "axis_errors.h"}
        << QStringList{"axis_errors.h"} << none << Nothing
        << exactly("oxerr compile: -o - writes the catalogue to standard output, where --format "
                   "json writes the findings (see 'oxerr help compile')\n")
        << 2 << none;
    QTest::newRow("compile --format of an unknown form")
        << QStringList{"compile", "--format", "xml", "axis_errors.h"}
        << QStringList{"axis_errors.h"} << none << Nothing
        << exactly("oxerr compile: unknown format 'xml' (choose text, json, sarif) (see 'oxerr "
                   "help compile')\n")
        << 2 << none;
    // -Wlist stands where --list expects its value, so it is a file name here. The created files
    // include it, and it sorts before the catalogue.
    QTest::newRow("the value of another option is no option about findings")
        << QStringList{"compile", "-q", "--list", "-Wlist", "-o", "out", "axis_errors.h"}
        << QStringList{"axis_errors.h"} << none << Nothing << Nothing << 0
        << QStringList{"-Wlist", "out/0x00300000.err"};

    // fix
    QTest::newRow("fix never writes in place")
        << QStringList{"fix", "-o", ".", "parse_errors.h"} << QStringList{"parse_errors.h"} << none
        << Nothing
        << exactly("parse_errors.h: error: the fixed header would replace ./parse_errors.h "
                   "itself; nothing is written (fix never writes in place: give -o another "
                   "directory)\n")
        << 1 << none;
    // The summary goes to standard error, so standard output holds the header and nothing else. A
    // header without faults comes out with 0 fixes and status 0.
    QTest::newRow("fix -o - writes the header to standard output")
        << QStringList{"fix", "-o", "-", "axis_errors.h"} << QStringList{"axis_errors.h"} << none
        << containing(
               {"//**ModuleCode:0x300000\n//**ModuleName:Axis control\n", "//**ErrEndErrorCodes"})
        << exactly("oxerr fix: axis_errors.h: 0 fixes made\n") << 0 << none;
    // No fixture is copied, yet the message is about the number of headers: the arguments are
    // counted before a file is opened.
    QTest::newRow("fix -o - takes one header")
        << QStringList{"fix", "-o", "-", "axis_errors.h", "spindle_errors.h"} << none << none
        << Nothing
        << exactly("oxerr fix: -o - writes one header; 2 are given (see 'oxerr help fix')\n") << 2
        << none;
    QTest::newRow("fix without -o")
        << QStringList{"fix", "axis_errors.h"} << none << none << Nothing
        << exactly("oxerr fix: missing -o OUT (fix never writes in place) (see 'oxerr help "
                   "fix')\n")
        << 2 << none;

    // check: each silent fault at its line(s).
    QTest::newRow("check clean examples")
        << QStringList{"check", "axis_errors.h", "spindle_errors.h", "plc_comm_errors.h"}
        << QStringList{"axis_errors.h", "spindle_errors.h", "plc_comm_errors.h"} << none << Nothing
        << Nothing << 0 << none;
    QTest::newRow("check inactive markers")
        << QStringList{"check", "inactive_markers.h"} << QStringList{"inactive_markers.h"} << none
        << Nothing
        << exactly(
               "inactive_markers.h:2:1: warning: marker keyword 'Modulename' has no effect; did "
               "you mean 'ModuleName'? (keywords are case-sensitive) [-Wmarker]\n"
               "inactive_markers.h:3:1: warning: '//**ModuleName' without a colon after the "
               "keyword has no effect [-Wmarker]\n"
               "inactive_markers.h:4:1: warning: unknown marker keyword 'Foo' has no effect "
               "[-Wmarker]\n"
               "inactive_markers.h:5:1: warning: marker keyword 'ErrBeginSubmodules' has no "
               "effect; did you mean 'ErrBeginSubModules'? (keywords are case-sensitive); lines "
               "6-7 of its block are ignored (1 define dropped) [-Wmarker]\n"
               "inactive_markers.h:13:1: warning: '//**ErrBeginErrorCodes' without a colon opens "
               "no block; lines 14-15 of its block are ignored (1 define dropped) [-Wmarker]\n"
               "inactive_markers.h:17:1: warning: end marker '//**ErrEndSubModules' outside a "
               "block has no effect [-Wmarker]\n"
               "inactive_markers.h:18:1: warning: name line outside a sub-module block has no "
               "effect [-Wmarker]\n"
               "inactive_markers.h:19:1: warning: text line outside an error-code block has no "
               "effect [-Wmarker]\n"
               "inactive_markers.h:20:1: warning: marker keyword 'ErrBeginSubModulesList' has no "
               "effect (the keyword is 'ErrBeginSubModules' with more letters after it) "
               "[-Wmarker]\n"
               "oxerr check: 9 warnings\n")
        << 0 << none;
    QTest::newRow("check duplicates")
        << QStringList{"check", "duplicates.h"} << QStringList{"duplicates.h"} << none << Nothing
        << exactly("duplicates.h:7: warning: sub-module value 0x00000400 of AXIS_SUB_LIMITS "
                   "replaces AXIS_SUB_DRIVE filed at line 5 [-Wredefined]\n"
                   "duplicates.h:9: warning: symbol AXIS_SUB_LIMITS is defined again; it was "
                   "first defined at line 7 [-Wredefined]\n"
                   "duplicates.h:19: warning: error value 0x00000001 of AXIS_ERR_LIMIT_BROKEN "
                   "replaces AXIS_ERR_LIMIT filed at line 17 in sub-module 0x00000400 "
                   "(AXIS_SUB_LIMITS) [-Wredefined]\n"
                   "duplicates.h:21: warning: symbol AXIS_ERR_NOT_INITIALISED is defined again; "
                   "it was first defined at line 13 [-Wredefined]\n"
                   "duplicates.h:23: warning: second global error-code block replaces the one "
                   "at line 11 and its 1 error code [-Wredefined]\n"
                   "duplicates.h:29: warning: sub-module value 0x00000400 of "
                   "AXIS_SUB_DRIVE_AGAIN replaces AXIS_SUB_LIMITS filed at line 7 and its 2 "
                   "error codes [-Wredefined]\n"
                   "oxerr check: 6 warnings\n")
        << 0 << none;
    const QString codeFields =
        QStringLiteral("code_fields.h:1:16: error: module code 0x00300001 has bits outside the "
                       "module field 0x7FF00000: its file would be named 0x00300001.err, but the "
                       "database seeks 0x00300000.err; write '//**ModuleCode:0x00300000' "
                       "[-Wmodule-code]\n"
                       "code_fields.h:5:24: %1: sub-module value 0x00000401 of AXIS_SUB_DRIVE has "
                       "bits outside the sub-module field 0x000FFC00 [%3field-bits]\n"
                       "code_fields.h:7:22: %1: sub-module value 0xFFFFFFFF of AXIS_SUB_ALL has "
                       "bits outside the sub-module field 0x000FFC00 [%3field-bits]\n"
                       "code_fields.h:11: %1: global error-code block replaces sub-module "
                       "AXIS_SUB_ZERO filed under 0 at line 9 [%3redefined]\n"
                       "code_fields.h:13: %1: error value 0x00300001 has bits outside the "
                       "error-key field 0x800003FF [%3field-bits]\n"
                       "code_fields.h:15: %1: error value 0x85000020 has bits outside the "
                       "error-key field 0x800003FF; the database keys it by the whole code only "
                       "in sub-module 0x00000000 of module 0x05000000 [%3field-bits]\n"
                       "oxerr check: %2\n");
    QTest::newRow("check code fields")
        << QStringList{"check", "code_fields.h"} << QStringList{"code_fields.h"} << none << Nothing
        << exactly(codeFields.arg(QLatin1String("warning"), QLatin1String("1 error and 5 warnings"),
                                  QLatin1String("-W")))
        << 1 << none;
    // The findings are the same six; only the severity, the tag and the counts differ. The tag
    // -Werror= marks a warning that an option raised.
    QTest::newRow("check code fields with --werror")
        << QStringList{"check", "--werror", "code_fields.h"} << QStringList{"code_fields.h"} << none
        << Nothing
        << exactly(codeFields.arg(QLatin1String("error"), QLatin1String("6 errors"),
                                  QLatin1String("-Werror=")))
        << 1 << none;
    // 0x81820021 without the bits of 0x800003FF leaves 0x01820000, the part the warning is about.
    // The smaller values of this header fit in the field and are not mentioned.
    QTest::newRow("check whole-code ranges where they belong")
        << QStringList{"check", "whole_code_ranges.h"} << QStringList{"whole_code_ranges.h"} << none
        << Nothing
        << exactly("whole_code_ranges.h:17: warning: error value 0x81820021 has bits outside "
                   "the error-key field 0x800003FF [-Wfield-bits]\n"
                   "oxerr check: 1 warning\n")
        << 0 << none;
    // The column shows what the message is about: 9 is the name after "#define ", as for the
    // missing name, and 22 is the value in "#define AXIS_ERR_BAD 0x1L". Once a block has ended,
    // its remaining lines are named as a range.
    QTest::newRow("check parser messages at their lines")
        << QStringList{"check", "parse_errors.h"} << QStringList{"parse_errors.h"} << none
        << Nothing
        << exactly("parse_errors.h:5:9: error: sub-module AXIS_SUB_LIMITS has no '//**Name:' "
                   "line before it: the block ends here; line 6 of its block is ignored; put a "
                   "'//**Name:' line with the sub-module's name before it [-Wmissing-name]\n"
                   "parse_errors.h:6: warning: 'Limit switches' is taken by no define before the "
                   "end of its block [-Wunused-text]\n"
                   "parse_errors.h:9:9: error: error AXIS_ERR_DRIVE_NOT_READY has no '//**Text:' "
                   "line before it: the block ends here; lines 10-11 of its block are ignored "
                   "(1 define dropped); put a '//**Text:' line with the error's text before it "
                   "[-Wmissing-text]\n"
                   "parse_errors.h:13: error: '//**ErrBeginErrorCodes:AXIS_SUB_MISSING' names no "
                   "sub-module filed before it: its block is not read; lines 14-15 of its block "
                   "are ignored (1 define dropped) [-Wunknown-sub-module]\n"
                   "parse_errors.h:19:22: error: line is no valid define (a C suffix 'L'): "
                   "'#define AXIS_ERR_BAD 0x1L': the block ends here; write 0x00000001 "
                   "[-Wsuffix]\n"
                   "oxerr check: 4 errors and 1 warning\n")
        << 1 << none;
    // check needs no --keep-going: it goes through all the headers given. The clean third header
    // adds nothing to the output.
    QTest::newRow("check goes on after a faulty header")
        << QStringList{"check", "no_module_code.h", "zero_module_code.h", "axis_errors.h"}
        << QStringList{"no_module_code.h", "zero_module_code.h", "axis_errors.h"} << none << Nothing
        << exactly(
               "no_module_code.h: error: no module code (the header has no "
               "'//**ModuleCode:' marker) [-Wmodule-code]\n"
               "zero_module_code.h:1: error: module code 0 gives no valid module [-Wmodule-code]\n"
               "oxerr check: 2 errors\n")
        << 1 << none;

    // decompile
    QTest::newRow("decompile") << QStringList{"decompile", "-o", "hdr", "base/0x00300000.err"}
                               << installed << none << exactly("hdr/axis_errors.h\n") << Nothing
                               << 0 << QStringList{"hdr/axis_errors.h"};
    // The damaged file is told on standard error and the next one is still converted, so the path
    // of its header appears although the status is 1.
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
    // Only a warning: the header is written, and its user learns which sub-module the codes will
    // have after reading it back. The catalogue comes from initTestCase().
    QTest::newRow("decompile of sub-modules that share a symbol")
        << QStringList{"decompile", "-o", "hdr", "shared.err"} << QStringList{"shared.err"} << none
        << exactly("hdr/shared.h\n")
        << exactly("shared.err: warning: the header cannot give this catalogue back as it is: "
                   "the error codes of sub-module SUB_D (0x00000800) read back under sub-module "
                   "0x00000400, which has the same symbol; give the sub-modules their own "
                   "symbols\n")
        << 0 << QStringList{"hdr/shared.h"};
    // Both catalogues name axis_errors as their header. The first one writes it, the second would
    // overwrite it and is refused.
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
    // Shows the two states beside each other: null without quotes for a value that is not there,
    // "" for one that is empty.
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
    // The quotes decide: null as a JSON value and "" as a string must not turn into each other on
    // the way through the compiled file.
    QTest::newRow("dump json keeps null and empty apart")
        << QStringList{"dump", "--json", "nulls.err"} << QStringList{"nulls.err"} << none
        << containing({"\"moduleCode\": \"0x00600000\"", "\"moduleName\": null",
                       "\"textFile\": \"\"", "\"textContext\": null", "\"name\": \"\"",
                       "\"symbol\": null", "\"symbol\": \"\"", "\"text\": null",
                       "\"key\": \"0x00000400\""})
        << Nothing << 0 << none;
    // In module 0x05000000 the errors of the global sub-module are keyed by their whole code, so
    // the key shown is 0x85000020 and not just its low bits.
    QTest::newRow("dump json of a compiled file")
        << QStringList{"dump", "--json", "base/0x05000000.err"} << installed << none
        << containing({"\"file\": \"base/0x05000000.err\"", "\"moduleCode\": \"0x05000000\"",
                       "\"key\": \"0x85000020\"",
                       "\"text\": \"Protocol fault: unexpected "
                       "telegram\"",
                       "\"headerBaseName\": \"plc_comm_errors\""})
        << Nothing << 0 << none;
    // What was filed before the failing line goes to standard output and the findings to standard
    // error. The status still tells that the header is faulty.
    QTest::newRow("dump of a faulty header shows what was filed")
        << QStringList{"dump", "parse_errors.h"} << QStringList{"parse_errors.h"} << none
        << containing({"  sub-module 0x00000400 AXIS_SUB_DRIVE \"Drive interface\"\n"})
        << containing({"parse_errors.h:19:22: error: line is no valid define (a C suffix 'L')"})
        << 1 << none;
    QTest::newRow("dump of a missing compiled file")
        << QStringList{"dump", "missing.err"} << none << none << Nothing
        << exactly(QStringLiteral("missing.err: error: ") + missingFileReason() + QLatin1Char('\n'))
        << 1 << none;

    // lookup
    QTest::newRow("lookup hexadecimal") << QStringList{"lookup", "0x300401"} << installed << none
                                        << exactly(AxisLookup) << Nothing << 0 << none;
    // 3146753 is 0x300401 written in decimal (3145728 + 1025), so the answer is the same text.
    QTest::newRow("lookup decimal") << QStringList{"lookup", "3146753"} << installed << none
                                    << exactly(AxisLookup) << Nothing << 0 << none;
    // -2143288319 is 0x80400401 read as a signed 32-bit number. The top bit belongs to the error
    // key: 0x80400401 & 0x800003FF is 0x80000001, while the module field gives 0x00400000.
    QTest::newRow("lookup negative decimal")
        << QStringList{"lookup", "-2143288319"} << installed << none
        << exactly("0x80400401\n"
                   "  module      0x00400000 \"Spindle control\"\n"
                   "  sub-module  0x00000400 SPINDLE_SUB_DRIVE \"Spindle drive\"\n"
                   "  error       SPINDLE_ERR_SPEED_DEVIATION \"Spindle speed out of tolerance, "
                   "feed stopped\"\n")
        << Nothing << 0 << none;
    // The catalogue has no sub-module 0x00000C00, hence the two nulls. The error key 1 is then
    // sought in sub-module 0, where AXIS_ERR_NOT_INITIALISED has it, and the answer says where it
    // came from.
    QTest::newRow("lookup through the global fallback")
        << QStringList{"lookup", "0x300C01"} << installed << none
        << exactly("0x00300C01\n"
                   "  module      0x00300000 \"Axis control\"\n"
                   "  sub-module  0x00000C00 null null\n"
                   "  error       AXIS_ERR_NOT_INITIALISED \"Axis module not initialised\" (from "
                   "the global sub-module)\n")
        << Nothing << 0 << none;
    // Its sub-module is 0, and the entry is found under the whole code 0x85000021.
    QTest::newRow("lookup of a whole-code key")
        << QStringList{"lookup", "0x85000021"} << installed << none
        << exactly("0x85000021\n"
                   "  module      0x05000000 \"PLC communication\"\n"
                   "  sub-module  0x00000000 GLOBAL_SUBMODULE \"global_SubModule\"\n"
                   "  error       PLC_ERR_PROTOCOL_CHECKSUM \"Protocol fault: checksum "
                   "mismatch\"\n")
        << Nothing << 0 << none;
    // 0x80300401 differs from the known 0x00300401 in the top bit alone, which is part of the
    // error key, so the module is found but the entry is not. 0x9999 has no bit in the module
    // field and belongs to module 0. The known code between them is still answered.
    QTest::newRow("lookup of unknown codes")
        << QStringList{"lookup", "0x80300401", "0x300401", "0x9999"} << installed << none
        << exactly(AxisLookup)
        << exactly("oxerr: unknown code 0x80300401: module 0x00300000 (Axis control) has no "
                   "entry for it\n"
                   "oxerr: unknown code 0x00009999: no catalogue of module 0x00000000 found "
                   "(searched \"base\": base; \"appl\": appl)\n")
        << 1 << none;
    // An unknown code has an entry in the document too, with known false and null texts, and is
    // told on standard error as in the text form.
    QTest::newRow("lookup json")
        << QStringList{"lookup", "--json", "0x300401", "0x9999"} << installed << none
        << containing({"\"code\": \"0x00300401\"", "\"errorSymbol\": \"AXIS_ERR_DRIVE_NOT_READY\"",
                       "\"known\": true", "\"code\": \"0x00009999\"", "\"known\": false",
                       "\"errorText\": null"})
        << exactly("oxerr: unknown code 0x00009999: no catalogue of module 0x00000000 found "
                   "(searched \"base\": base; \"appl\": appl)\n")
        << 1 << none;
    // The environment points to a directory that does not exist, so the answer can only come from
    // --base. The next row leaves the option out and finds nothing.
    QTest::newRow("lookup options override the environment")
        << QStringList{"lookup", "--base", "store", "0x300401"} << stored
        << QStringList{"OXHMI_LOCATION_BASE=nowhere"} << exactly(AxisLookup) << Nothing << 0
        << none;
    // The catalogues lie in store, which nothing names here. The message shows the directories
    // that were really searched.
    QTest::newRow("lookup follows the environment")
        << QStringList{"lookup", "0x300401"} << stored << QStringList{"OXHMI_LOCATION_BASE=nowhere"}
        << Nothing
        << exactly("oxerr: unknown code 0x00300401: no catalogue of module 0x00300000 found "
                   "(searched \"base\": nowhere; \"appl\": appl)\n")
        << 1 << none;

    // list
    QTest::newRow("list the default locations")
        << QStringList{"list"} << installed << none << exactly(ModuleList) << Nothing << 0 << none;
    // --appl may be given several times. Each directory holds one of the three modules, and the
    // lists are merged by module code.
    QTest::newRow("list several directories")
        << QStringList{"list", "--appl", "a1", "--appl", "a2", "--base", "store"}
        << QStringList{"a1/0x00300000.err", "a2/0x00400000.err", "store/0x05000000.err"} << none
        << exactly(ModuleList) << Nothing << 0 << none;
    QTest::newRow("list json") << QStringList{"list", "--json", "--base", "store"} << stored << none
                               << containing({"\"moduleCode\": \"0x00300000\"",
                                              "\"moduleName\": \"Axis control\"",
                                              "\"moduleCode\": \"0x05000000\""})
                               << Nothing << 0 << none;
    // An empty installation is no failure: the message goes to standard error and the status is 0.
    QTest::newRow("list nothing installed")
        << QStringList{"list"} << none << none << Nothing
        << exactly("oxerr: no compiled catalogues found in \"base\" or \"appl\"\n") << 0 << none;

    // Conventions every command keeps.
    QTest::newRow("a --base folder that does not exist is a usage error")
        << QStringList{"list", "--base", "nonexistent"} << none << none << Nothing
        << exactly("oxerr list: --base nonexistent: no such directory (see 'oxerr help list')\n")
        << 2 << none;
    // The path exists but is a file. The message says so, which keeps it apart from a path that is
    // not there.
    QTest::newRow("an --appl that is a file is a usage error")
        << QStringList{"lookup", "--appl", "axis_errors.h", "0x300401"}
        << QStringList{"axis_errors.h"} << none << Nothing
        << exactly("oxerr lookup: --appl axis_errors.h: is a file, not a directory (see 'oxerr "
                   "help lookup')\n")
        << 2 << none;
    // One line for each code, without module, symbol or quotes.
    QTest::newRow("lookup --format text prints the text as it is")
        << QStringList{"lookup", "--format", "text", "0x300401", "0x85000020"} << installed << none
        << exactly("Drive not ready\nProtocol fault: unexpected telegram\n") << Nothing << 0
        << none;
    QTest::newRow("lookup --format json is --json")
        << QStringList{"lookup", "--format", "json", "0x300401"} << installed << none
        << containing({"\"errorSymbol\": \"AXIS_ERR_DRIVE_NOT_READY\""}) << Nothing << 0 << none;
    // The full code puts the three parts together: 0x00300000 | 0x00000400 | 0x00000001 is
    // 0x00300401. The key alone would not tell which sub-module the entry belongs to.
    QTest::newRow("dump --json gives the full code beside the key")
        << QStringList{"dump", "--json", "base/0x00300000.err"} << installed << none
        << containing({"\"fullCode\": \"0x00300401\",\n", "\"key\": \"0x00000001\""}) << Nothing
        << 0 << none;
    // No path is printed in this form, since it would mix with the header on standard output.
    QTest::newRow("decompile -o - writes the header to standard output")
        << QStringList{"decompile", "-o", "-", "base/0x00300000.err"} << installed << none
        << containing({"//**ModuleCode:0x00300000\n", "//**ErrEndErrorCodes\n"}) << Nothing << 0
        << none;
    // The files exist, but the count is refused first, as wrong usage.
    QTest::newRow("decompile -o - takes one file")
        << QStringList{"decompile", "-o", "-", "base/0x00300000.err", "base/0x00400000.err"}
        << installed << none << Nothing
        << exactly("oxerr decompile: -o - writes one header; 2 files are given (see 'oxerr help "
                   "decompile')\n")
        << 2 << none;
    // A catalogue is binary, so the row looks for one plain piece of text in it. The summary stays
    // on standard error, and no file is created.
    QTest::newRow("compile -o - writes the catalogue to standard output")
        << QStringList{"compile", "-o", "-", "axis_errors.h"} << QStringList{"axis_errors.h"}
        << none << containing({"OXHMIBIN"})
        << exactly("oxerr compile: 1 header compiled, 0 failed\n") << 0 << none;
    // No fixture is needed, because the headers are counted before they are opened.
    QTest::newRow("compile -o - takes one header")
        << QStringList{"compile", "-o", "-", "axis_errors.h", "spindle_errors.h"} << none << none
        << Nothing
        << exactly("oxerr compile: -o - writes one catalogue; 2 headers are given (see 'oxerr "
                   "help compile')\n")
        << 2 << none;
    // The header is written all the same; only its path is missing from standard output.
    QTest::newRow("decompile -q prints no paths")
        << QStringList{"decompile", "-q", "-o", "hdr", "base/0x00300000.err"} << installed << none
        << Nothing << Nothing << 0 << QStringList{"hdr/axis_errors.h"};
    // lookup has neither paths nor a summary to leave out, so its answer is unchanged.
    QTest::newRow("-q is taken by every command")
        << QStringList{"lookup", "-q", "0x300401"} << installed << none << exactly(AxisLookup)
        << Nothing << 0 << none;
}

// All rows share this body; runCase() does the work and the comparisons.
void TestOxErrTool::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, fixtures);
    QFETCH(QStringList, environment);
    QFETCH(Expected, out);
    QFETCH(Expected, err);
    QFETCH(int, status);
    QFETCH(QStringList, created);

    QStringList copies;
    // runCase() takes pairs of place and fixture. Here a fixture is its own place, so each name
    // goes in twice.
    for (const QString& fixture : fixtures)
        copies << fixture << fixture;
    runCase(copies, arguments, environment, QByteArray(), out, err, status, created);
}

// Copies each fixture (copies: pairs of the name in the work directory and
// the fixture), runs the tool there and compares what it prints, returns
// and creates.
void TestOxErrTool::runCase(const QStringList& copies, const QStringList& arguments,
                            const QStringList& environment, const QByteArray& input,
                            const Expected& out, const Expected& err, int status,
                            const QStringList& created) const
{
    // A new directory for every row, so files left by one cannot count as created by another.
    QTemporaryDir work;
    QVERIFY(work.isValid());
    // Even positions name the place in the work directory, odd ones the fixture. A last name
    // without a partner is not looked at.
    for (int i = 0; i + 1 < copies.size(); i += 2) {
        const QString source = fixturePath(copies.at(i + 1));
        // fixturePath() answers an unknown name with a null string, so a misspelt fixture fails
        // here under its own name and not later as a strange output of the tool.
        QVERIFY2(!source.isNull(), qPrintable(copies.at(i + 1)));
        // QFile::copy() makes no directories. For a plain name path() is ".", which exists
        // already.
        QVERIFY(QDir(work.path()).mkpath(QFileInfo(copies.at(i)).path()));
        QVERIFY(QFile::copy(source, work.filePath(copies.at(i))));
    }
    // Taken after the copies and before the run, so that the inputs can be subtracted below.
    const QStringList before = filesBelow(work.path());

    const Run run = runTool(work.path(), arguments, environment, input);
    // The streams are compared before the status: when a run goes wrong, the failure then shows
    // what the tool said and not just a number.
    QVERIFY2(matches(out, run.out), qPrintable(QStringLiteral("stdout:\n") + run.out));
    QVERIFY2(matches(err, run.err), qPrintable(QStringLiteral("stderr:\n") + run.err));
    QCOMPARE(run.status, status);

    QStringList after = filesBelow(work.path());
    // Removes the inputs from the second listing; what remains is what the run made. An input that
    // the tool deleted does not disturb this, since removeOne() ignores a name that is not there.
    for (const QString& file : before)
        after.removeOne(file);
    // Both lists must be in sorted order; after is sorted by filesBelow() and keeps its order when
    // names are removed.
    QCOMPARE(after, created);
}

// compile --list: the list names exactly the files on disk, also when the
// run stops early, and replaces what the file held before.
void TestOxErrTool::writtenList_data()
{
    QTest::addColumn<QString>("commandLine");
    QTest::addColumn<QStringList>("fixtures");
    // Null and empty differ here: a null array says that the list cannot be written and an error
    // is due, an empty one that the list is written and holds no line.
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("catalogues");

    // The command line split at blanks.
    QTest::newRow("two headers")
        << QString("compile -o out --list written axis_errors.h spindle_errors.h")
        << QStringList{"axis_errors.h", "spindle_errors.h"}
        << QByteArray("out/0x00300000.err\nout/0x00400000.err\n") << 0
        << QStringList{"out/0x00300000.err", "out/0x00400000.err"};
    // axis_errors.h is finished when parse_errors.h fails, and spindle_errors.h is not tried. The
    // list must name the one file that is there and no more.
    QTest::newRow("a run that stops at a faulty header")
        << QString("compile -o out --list written axis_errors.h parse_errors.h spindle_errors.h")
        << QStringList{"axis_errors.h", "parse_errors.h", "spindle_errors.h"}
        << QByteArray("out/0x00300000.err\n") << 1 << QStringList{"out/0x00300000.err"};
    // same_code.h gives the module code of axis_errors.h and is refused, but the run goes on.
    // Without -o the paths in the list have no directory.
    QTest::newRow("a run that keeps going")
        << QString("compile --keep-going --list written axis_errors.h same_code.h spindle_errors.h")
        << QStringList{"axis_errors.h", "same_code.h", "spindle_errors.h"}
        << QByteArray("0x00300000.err\n0x00400000.err\n") << 1
        << QStringList{"0x00300000.err", "0x00400000.err"};
    // The list is written even when no catalogue is, so the old line in it has to disappear.
    QTest::newRow("nothing written") << QString("compile --list written missing.h") << QStringList()
                                     << QByteArray("") << 1 << QStringList();
    // There is no directory called no, so the list cannot be opened. The row expects that no
    // catalogue is left either.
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
        // The file the rows give to --list exists beforehand with a path that the run does not
        // write. A tool that appended, or left the file alone after a failure, would leave this
        // line in it.
        QFile stale(work.filePath(QStringLiteral("written")));
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write("stale/0x00600000.err\n");
    }

    // A split at blanks is enough because no argument in the rows has a blank in it.
    const Run run = runTool(work.path(), commandLine.split(QLatin1Char(' ')));
    QCOMPARE(run.status, status);
    // isNull(), not isEmpty(): an empty list is a valid result and goes to the comparison below.
    if (list.isNull()) {
        QVERIFY2(run.err.contains(QLatin1String("oxerr: cannot write the list of written files "
                                                "'no/written': ")),
                 qPrintable(run.err));
    } else {
        QCOMPARE(bytesOf(work.filePath(QStringLiteral("written"))), list);
    }
    // Keeps the names that contain ".err", so the copied headers and the list itself drop out.
    const QStringList written = filesBelow(work.path()).filter(QStringLiteral(".err"));
    QCOMPARE(written, catalogues);
}

void TestOxErrTool::roundTrip_data()
{
    QTest::addColumn<QStringList>("headers");
    // Looked up in the first set of catalogues; symbol is what the answer must name.
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("symbol");
    // What compiling the regenerated headers may report, in the form findings() gives: without
    // file and line, starting at ": ".
    QTest::addColumn<QStringList>("regeneratedFindings");

    QTest::newRow("examples") << QStringList{"axis_errors.h", "plc_comm_errors.h",
                                             "spindle_errors.h"}
                              << "0x85000020"
                              << "PLC_ERR_PROTOCOL_TELEGRAM" << QStringList();
    // The wide error value is part of the catalogue, so it is written back into the header and the
    // same warning comes again.
    QTest::newRow("whole-code range") << QStringList{"whole_code_ranges.h"} << "0x81820001"
                                      << "BUS_ERR_TELEGRAM_LOST"
                                      << QStringList{": warning: error value 0x81820021 has bits "
                                                     "outside the error-key field 0x800003FF "
                                                     "[-Wfield-bits]"};
    // The original has defines that replace one another, each with a warning. The catalogue keeps
    // the last ones only, so the header made from it gives no finding.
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
    // Sorted by name. The names are module codes of fixed width, so this is also the order in
    // which list prints the modules; the loop below pairs the two by index.
    const QStringList first = QDir(work.filePath(QStringLiteral("first")))
                                  .entryList({QStringLiteral("*.err")}, QDir::Files, QDir::Name);
    // One catalogue for each header: two headers of one module would give fewer files.
    QCOMPARE(first.size(), headers.size());

    const Run listed = runTool(work.path(), {"list", "--base", "first"});
    QCOMPARE(listed.status, 0);
    const QStringList lines = listed.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), headers.size());
    // The first word of a line is the module code. Codes are printed with capital letters while
    // file names have small ones, as in 0x00B00000 and 0x00b00000.err, hence toLower().
    for (int i = 0; i < lines.size(); ++i)
        QCOMPARE(lines.at(i).section(QLatin1Char(' '), 0, 0).toLower() + QLatin1String(".err"),
                 first.at(i));

    const Run looked = runTool(work.path(), {"lookup", "--base", "first", code});
    QCOMPARE(looked.status, 0);
    // The blank after the symbol keeps a longer symbol with the same beginning from passing.
    QVERIFY2(looked.out.contains(QStringLiteral("  error       ") + symbol + QLatin1Char(' ')),
             qPrintable(looked.out));

    QStringList compiledFiles;
    // The tool runs in the work directory, so the paths are given relative to it.
    for (const QString& file : first)
        compiledFiles << QStringLiteral("first/") + file;
    const Run decompiled =
        runTool(work.path(), QStringList{"decompile", "-o", "headers"} + compiledFiles);
    // A warning here would mean that some header cannot give its catalogue back, and the
    // comparison of bytes below could not hold.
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
        // bytesOf() gives empty arrays for files it cannot read; without this check two of them
        // would compare as equal.
        QVERIFY(!original.isEmpty());
        QCOMPARE(bytesOf(work.filePath(QStringLiteral("second/") + file)), original);
    }
}

void TestOxErrTool::headerFindings_data()
{
    QTest::addColumn<QByteArray>("header");
    // The complete list of findings in the order in which the tool prints them. A finding the tool
    // adds or leaves out fails the row.
    QTest::addColumn<Findings>("expected");

    const QByteArray module = "//**ModuleCode:0x300000\n";
    const QByteArray global = module + "//**ErrBeginGlobalErrorCodes\n";
    const QByteArray end = "//**ErrEndErrorCodes\n";

    QTest::newRow("clean") << QByteArray(global + "//**Text:A\n#define E_A 0x1\n" + end)
                           << Findings{};
    // 10 is read as hexadecimal, which is 16, while C takes it as ten. The message has to name
    // both readings.
    QTest::newRow("decimal-looking value")
        << QByteArray(global + "//**Text:No child\n#define ECHILD 10\n" + end)
        << Findings{at(4, "warning", {"10 of ECHILD", "hexadecimal 0x00000010", "decimal 10"})};
    // Without the global block the count is: module code 1, begin marker 2, name 3, define 4.
    QTest::newRow("decimal-looking sub-module value")
        << QByteArray(module + "//**ErrBeginSubModules\n//**Name:Drive\n#define SUB 400\n"
                               "//**ErrEndSubModules\n")
        << Findings{at(4, "warning", {"400 of SUB", "hexadecimal 0x00000400"})};
    // 01 is one in hexadecimal, decimal and octal alike, so there is nothing to warn of.
    QTest::newRow("leading zeros that read the same either way")
        << QByteArray(global + "//**Text:A\n#define E_A 01\n" + end) << Findings{};
    QTest::newRow("define in a one-line C comment")
        << QByteArray(global + "//**Text:Old\n/* #define OLD_ERR 0x3 */\n" + end)
        << Findings{at(4, "warning", {"OLD_ERR", "inside a C comment"})};
    QTest::newRow("define in a C comment across lines")
        << QByteArray(global +
                      "//**Text:A\n#define E_A 0x1 /* E_B replaces:\n//**Text:Old\n"
                      "#define OLD_ERR 0x3 */\n" +
                      end)
        << Findings{at(6, "warning", {"OLD_ERR", "inside a C comment"})};
    QTest::newRow("marker that ends no block")
        << QByteArray(global + "//**Text:A\n#define E_A 0x1\n//**ErrEndGlobalErrorCodes\n")
        << Findings{at(5, "error", {"'//**ErrEndGlobalErrorCodes'", "'//**ErrEndErrorCodes'"})};
    QTest::newRow("define in a C comment that ends its block")
        << QByteArray(global + "/* #define OLD_ERR 0x3 */\n//**Text:A\n#define E_A 0x1\n" + end)
        << Findings{at(3, "error",
                       {"OLD_ERR", "no '//**Text:'", "inside a C comment", "lines 4-5",
                        "1 define dropped"})};
    QTest::newRow("define in a // comment is skipped")
        << QByteArray(global + "//**Text:A\n// #define OLD_ERR 0x3\n#define E_A 0x1\n" + end)
        << Findings{};

    // A line that is no define ends its block; what it is, and what is lost.
    // Mended, a define with a value C knows files it: what that filing
    // would tell is told too (the kind, or nullptr).
    const struct
    {
        const char* line;
        // How the message must describe the line.
        const char* what;
        // Tag of a second finding at the same line, which would arise once the value is written
        // plainly; nullptr where no second finding is expected.
        const char* mended;
    } invalid[] = {{"#define E_X __MSABI_LONG(0)", "a macro call", "[-Wzero-value]"},
                   {"#define E_X (0x2)", "a parenthesised or cast value", "[-Wmissing-text]"},
                   {"#define E_X ((int)2)", "a parenthesised or cast value", "[-Wmissing-text]"},
                   {"#define E_X 0x80000002UL", "a C suffix 'UL'", "[-Wmissing-text]"},
                   {"#define E_X 0x123456789", "a value beyond 32 bits", nullptr},
                   {"#define E_X E_A", "an alias of another symbol", nullptr},
                   {"#define E_X", "a #define without a value", nullptr},
                   {"#if defined(X)", "a preprocessor line", nullptr},
                   {"/* a C comment */", "a C comment", nullptr},
                   {"int x;", "no #define", nullptr}};
    for (const auto& row : invalid) {
        Findings expected{at(5, "error",
                             {QLatin1String(row.what), QStringLiteral("'%1'").arg(row.line),
                              "block ends here", "lines 6-7", "1 define dropped"})};
        // 'A' was taken by E_A, so a mended define would have no text, which is an error. A value
        // of 0 files nothing and needs none, so there the second finding is a warning.
        if (row.mended)
            expected << at(5, row.mended == QLatin1String("[-Wzero-value]") ? "warning" : "error",
                           {"E_X", QLatin1String(row.mended)});
        QTest::addRow("invalid: %s", row.line)
            << QByteArray(global + "//**Text:A\n#define E_A 0x1\n" + row.line +
                          "\n//**Text:B\n#define E_B 0x2\n" + end)
            << expected;
    }
    QTest::newRow("every invalid line of a block")
        << QByteArray(global + "#define E_X (1)\n//**Text:B\n#define E_B 2UL\n" + end)
        << Findings{at(3, "error", {"parenthesised", "lines 4-5", "1 define dropped"}),
                    at(3, "error", {"E_X has no '//**Text:' line before it"}),
                    at(5, "error", {"a C suffix 'UL'", "E_B"})};
    // A dropped line that fails is one failing line, also where mended it
    // would lack its text.
    QTest::newRow("a dropped failing define without its text")
        << QByteArray(global + "#define E_X (1)\n#define E_Y (2)\n" + end)
        << Findings{at(3, "error",
                       {"parenthesised", "line 4 of its block is ignored (1 define dropped)",
                        "1 more line of the block fails (line 4): a parenthesised or cast value "
                        "(1);"}),
                    at(3, "error", {"E_X has no '//**Text:' line before it"}),
                    at(4, "error", {"a parenthesised or cast value", "E_Y", "write 0x00000002"}),
                    at(4, "error", {"E_Y has no '//**Text:' line before it"})};
    QTest::newRow("an empty text line")
        << QByteArray(global + "//**Text:\n#define E_A 0x1\n" + end)
        << Findings{at(4, 9, "error",
                       {"error E_A has an empty '//**Text:' line before it (line 3): the block "
                        "ends here; write the error's text after the colon [-Wmissing-text]"})};
    // Inside a sub-module block a text line is neither a name, a define nor the end marker. It
    // ends the block, and the message gives the whole line that was probably meant.
    QTest::newRow("a text line where a name line belongs")
        << QByteArray(module + "//**ErrBeginSubModules\n//**Text:Drive\n#define SUB 0x400\n"
                               "//**ErrEndSubModules\n")
        << Findings{at(3, 1, "error",
                       {"marker '//**Text:Drive' is no valid define and does not end the block",
                        "sub-modules are named by '//**Name:' lines: write '//**Name:Drive' "
                        "[-Wend-marker]"})};
    QTest::newRow("one define outside every block")
        << QByteArray(module + "#define E_A (0x1L)\n")
        << Findings{at(2, "error",
                       {"no block takes the define of line 2, so the catalogue holds no error: "
                        "put them between"})};
    // There is no end marker after which the alias could go, so the advice has two steps: end the
    // block, then move the alias.
    QTest::newRow("an alias in a block without its end marker")
        << QByteArray(global + "//**Text:A\n#define E_A 0x1\n#define E_B E_A\n")
        << Findings{at(5, 13, "error",
                       {"an alias of another symbol", "the block ends here; end the block with "
                                                      "its end marker and move this alias after it "
                                                      "[-Walias]"})};
    // The text 'A' is not told as unused here: the one finding of the row is the macro itself,
    // which belongs outside the block.
    QTest::newRow("a function-like macro in a block")
        << QByteArray(global + "//**Text:A\n#define E_MAKE(x) (x)\n" + end)
        << Findings{at(4, 1, "error",
                       {"line is no valid define (a function-like macro)",
                        "the block ends here; move the macro out of the block [-Wpreprocessor]"})};
    // 0x100000000 is 4294967296, one more than 32 bits can hold. C knows the value, but no
    // replacement can be offered for it.
    QTest::newRow("a value C gives beyond 32 bits")
        << QByteArray(global + "//**Text:A\n#define E_A (0x100000000LL)\n" + end)
        << Findings{at(4, 13, "error",
                       {"write a value of at most 32 bits (C gives it the long long 4294967296) "
                        "[-Wparenthesised]"})};
    QTest::newRow("a text left when a dropped block runs to the end of the file")
        << QByteArray(global + "#define E_A (1)\n//**Text:B\n")
        << Findings{at(3, "error", {"parenthesised"}),
                    at(3, "error", {"E_A has no '//**Text:' line before it"}),
                    at(4, "warning",
                       {"'B' is taken by no define before its block ends [-Wunused-text]"})};
    // Column 9 is the name of the sub-module, because it is the name line that is missing and not
    // the value that is wrong.
    QTest::newRow("missing name")
        << QByteArray(module + "//**ErrBeginSubModules\n#define SUB 0x400\n//**ErrEndSubModules\n")
        << Findings{at(3, 9, "error", {"SUB", "'//**Name:'", "block ends here"})};
    QTest::newRow("missing text") << QByteArray(global + "#define E_A 0x1\n" + end)
                                  << Findings{at(3, 9, "error",
                                                 {"E_A", "'//**Text:'", "block ends here"})};
    QTest::newRow("unknown sub-module")
        << QByteArray(module + "//**ErrBeginErrorCodes:SUB\n//**Text:A\n#define E_A 0x1\n" + end)
        << Findings{at(2, "error", {"SUB", "names no sub-module", "lines 3-4", "1 define"})};

    QTest::newRow("error value 0 with a text")
        << QByteArray(global + "//**Text:Fine\n#define S_OK 0x0\n" + end)
        << Findings{at(4, 14, "warning",
                       {"0x00000000 of S_OK", "files nothing", "'Fine' at line 3",
                        "taken by no define", "move the define after the block's end marker",
                        "define OX_ERR_SUCCESS and write it", "[-Wzero-value]"})};
    QTest::newRow("error value 0 where the header defines the word")
        << QByteArray("#define OX_ERR_SUCCESS 0\n" + global + "#define S_OK 0x0\n" + end)
        << Findings{at(4, 14, "warning",
                       {"0x00000000 of S_OK", "write OX_ERR_SUCCESS to say that it is meant"})};
    // The largest 32-bit value files nothing, like 0, and is left to the reserved word for
    // failure.
    QTest::newRow("error value 0xFFFFFFFF")
        << QByteArray(global + "#define E_ALL 0xFFFFFFFF\n" + end)
        << Findings{at(3, "warning", {"0xFFFFFFFF of E_ALL", "files nothing", "OX_ERR_FAIL"})};
    // The two words stand for the values of the rows above. Written as words they give no finding,
    // even without a text line.
    QTest::newRow("reserved words say what they mean")
        << QByteArray(global + "#define E_OK OX_ERR_SUCCESS\n#define E_NO OX_ERR_FAIL\n" + end)
        << Findings{};
    QTest::newRow("two texts before one define")
        << QByteArray(global + "//**Text:First\n//**Text:Second\n#define E_A 0x1\n" + end)
        << Findings{at(3, "warning", {"'First'", "taken by no define", "line 4"})};
    QTest::newRow("text before the end of its block")
        << QByteArray(global + "//**Text:A\n#define E_A 0x1\n//**Text:Lost\n" + end)
        << Findings{at(5, "warning", {"'Lost'", "taken by no define"})};

    // Without a begin marker no line is read as an entry. All defines are covered by one finding
    // at the first of them, with the range of lines.
    QTest::newRow("defines without a block")
        << QByteArray(module + "#define E_A 0x1\n#define E_B 0x2\n")
        << Findings{at(2, "error", {"no block takes the 2 defines", "lines 2-3"})};
    QTest::newRow("block open at the end of the file")
        << QByteArray(global + "//**Text:A\n#define E_A 0x1\n")
        << Findings{at(2, "warning", {"no end marker"})};
    QTest::newRow("module code given twice")
        << QByteArray(module + "//**ModuleCode:0x400000\n")
        << Findings{at(2, "warning", {"ModuleCode", "given again", "line 1"})};
    QTest::newRow("module name given twice")
        << QByteArray(module + "//**ModuleName:A\n//**ModuleName:B\n")
        << Findings{at(3, "warning", {"ModuleName", "given again", "line 2"})};
    // The blank keeps the line from being a marker. The word after it is a known keyword, so the
    // line is told together with its corrected form; the next row shows that other words after a
    // blank are left alone.
    QTest::newRow("blank after the marker prefix")
        << QByteArray(module + "//** ModuleName:Axis\n")
        << Findings{at(2, "warning", {"blank after '//**'", "'//**ModuleName:Axis'"})};
    QTest::newRow("decoration is no marker")
        << QByteArray(module + "//******\n//** note\n") << Findings{};
    QTest::newRow("keyword one letter off")
        << QByteArray(module + "//**ModuleNam:Axis\n")
        << Findings{at(2, "warning", {"'ModuleNam'", "did you mean 'ModuleName'"})};
    QTest::newRow("keyword two letters off opens no block")
        << QByteArray(module + "//**ErrBeginGlobalErorCode\n//**Text:A\n#define E_A 0x1\n" + end)
        << Findings{
               at(2, "warning",
                  {"did you mean 'ErrBeginGlobalErrorCodes'", "lines 3-4", "1 define dropped"})};
    // Case counts: modulecode is not taken as a second module code, so the finding is about the
    // keyword and not about a repeated key.
    QTest::newRow("keyword in the wrong case")
        << QByteArray(module + "//**modulecode:0x400000\n")
        << Findings{at(2, "warning", {"did you mean 'ModuleCode'", "case-sensitive"})};
    // A header without a byte-order mark is read in the locale's encoding:
    // UTF-8 on Linux, where a Latin-1 byte is no valid UTF-8; the ANSI code
    // page on Windows, where UTF-8 text reads as other characters.
    const bool utf8Locale = QTextCodec::codecForLocale()->mibEnum() == 106;
    // An empty list does not skip the row. In the other locale the same header must then give no
    // finding at all.
    const auto onlyIf = [](bool condition, const Findings& findings) {
        return condition ? findings : Findings();
    };
    // An error, because the bytes would end up in the catalogue. The literal is split after \xb0
    // since the following C is a hexadecimal digit and would become part of the escape.
    QTest::newRow("Latin-1 byte in a text")
        << QByteArray(global +
                      "//**Text:Temperature above 80 \xb0"
                      "C\n#define E_HOT 0x1\n" +
                      end)
        << onlyIf(utf8Locale,
                  Findings{at(3, "error", {"no valid UTF-8", "catalogue would hold them"})});
    // The comment does not go into the catalogue, so the same kind of byte is only a warning here.
    QTest::newRow("Latin-1 byte in a comment")
        << QByteArray("// \xa9 1999\n" + module)
        << onlyIf(utf8Locale, Findings{at(1, "warning", {"no valid UTF-8"})});
    // C2 B0 is the degree sign in UTF-8. Three parts of the string literal are needed for the same
    // reason as above: the C must not join the escape.
    const QByteArray utf8Text = global +
                                "//**Text:Temperature above 80 \xc2\xb0"
                                "C\n#define E_HOT 0x1\n" +
                                end;
    QTest::newRow("UTF-8 text without a byte-order mark")
        << utf8Text
        << onlyIf(!utf8Locale, Findings{at(3, "error",
                                           {"the line is UTF-8", "catalogue would hold that",
                                            "byte-order mark", "80 \u00b0C"})});
    // "!catalogue" checks that the message about a comment does not claim an effect on the
    // catalogue.
    QTest::newRow("UTF-8 comment without a byte-order mark")
        << QByteArray("// \xc2\xa9 1999\n" + module)
        << onlyIf(!utf8Locale,
                  Findings{at(1, "warning", {"the line is UTF-8", "!catalogue", "\u00a9 1999"})});
    // The three bytes in front settle the encoding, so this row gives no finding in whatever
    // locale it runs.
    QTest::newRow("UTF-8 text after a byte-order mark")
        << QByteArray("\xef\xbb\xbf" + utf8Text) << Findings();
    // 0x00800400 & 0x7FF00000 is 0x00800000, which is both the name the file would need and the
    // code the message proposes.
    QTest::newRow("module code beyond the module field")
        << QByteArray("//**ModuleCode:0x00800400\n")
        << Findings{
               at(1, "error", {"0x00800400", "0x00800000.err", "'//**ModuleCode:0x00800000'"})};
    QTest::newRow("line beyond the line limit")
        << QByteArray(global + "//**Text:A\n" + QByteArray((1 << 20) + 1, 'x') + "\n" + end)
        << Findings{at(2, "warning", {"no end marker"}), at(3, "warning", {"'A'"}),
                    at(4, "error", {"longer than 1048576 characters", "nothing from here on"})};
    QTest::newRow("no module code")
        << QByteArray("//**ErrBeginGlobalErrorCodes\n//**Text:A\n#define E_A 0x1\n" + end)
        << Findings{at(0, "error", {"no module code"})};
    // Without any marker one finding is enough; the missing module code is not told separately.
    QTest::newRow("no marker at all")
        << QByteArray("#define EPERM 1\n#define ENOENT 2\n")
        << Findings{at(0, "error", {"no '//**' marker line", "[-Wunannotated]"})};

    // What a C compiler makes of a value the format cannot read, as a fix.
    // The value a fix writes is filed once it is made: bits outside the
    // error-key field are told now.
    const struct
    {
        const char* line;
        // Where the value starts in the line, counted from 1. In "  #define   E_X   0x80000002UL"
        // it is 19: blanks count like other characters.
        int column;
        // A replacement where C gives the value and a plain literal keeps it, otherwise the reason
        // why none is offered. C reads 010L as octal, hence 0x00000008.
        const char* fix;
        const char* kind;
        // True where the value has bits beyond 0x800003FF once it is mended: 0x7F2BB701 has,
        // 0x80000002 has not.
        bool fieldBits;
    } fixes[] = {
        {"#define EXT2_ET_MAGIC (2133571329L)", 23, "write 0x7F2BB701", "[-Wparenthesised]", true},
        {"#define E_X ((HRESULT)0x80004001L)", 13,
         "C gives it the long -2147467263, which 0x80004001 would make the unsigned int "
         "2147500033 ('oxerr fix --change-c-types' writes it so)",
         "[-Wparenthesised]", true},
        {"#define E_X (-1765328384L)", 13,
         "C gives it the long -1765328384, which 0x96C73A00 would make the unsigned int",
         "[-Wparenthesised]", true},
        {"#define E_X _HRESULT_TYPEDEF_(0x80004001L)", 13,
         "write its value as a plain hexadecimal literal (no fix knows it, since C gives it no "
         "value here: it uses _HRESULT_TYPEDEF_, which the header does not define)",
         "[-Wmacro-call]", false},
        {"#define E_X (WSABASEERR + 4)", 13,
         "write its value as a plain hexadecimal literal (no fix knows it, since C gives it no "
         "value here: it uses WSABASEERR, which the header does not define)",
         "[-Wparenthesised]", false},
        {"#define E_X __MSABI_LONG(14)", 13, "write 0x0000000E", "[-Wmacro-call]", false},
        {"  #define   E_X   0x80000002UL", 19, "write 0x80000002", "[-Wsuffix]", false},
        {"#define E_X 2133571329", 13, "write 0x7F2BB701", "[-Wtoo-wide]", true},
        {"#define E_X (10) /* ten */", 13, "write 0x0000000A", "[-Wparenthesised]", false},
        {"#define E_X 010L", 13, "write 0x00000008", "[-Wsuffix]", false},
        {"/* a C comment */", 1, "use // for this comment", "[-Wc-comment]", false}};
    for (const auto& row : fixes) {
        Findings expected{
            at(4, row.column, "error", {QLatin1String(row.fix), QLatin1String(row.kind)})};
        if (row.fieldBits)
            expected << at(4, "warning", {"bits outside the error-key field", "[-Wfield-bits]"});
        // A comment takes no text: mended, the block leaves X to no define.
        if (row.line[0] == '/')
            expected.prepend(at(3, "warning",
                                {"'X' is taken by no define before the end of its "
                                 "block",
                                 "[-Wunused-text]"}));
        // The whole line is part of the row's name, which tells the rows apart in the test's
        // output.
        QTest::addRow("fix: %s", row.line)
            << QByteArray(global + "//**Text:X\n" + row.line + "\n" + end) << expected;
    }
    // C's value of a define is what a program that includes the header sees:
    // the header's own macros, defined before or after, take part.
    QTest::newRow("fix: a value C computes from the header's macros")
        << QByteArray("#define WSABASEERR 10000\n" + global +
                      "//**Text:X\n#define WSAEINTR (WSABASEERR + 4)\n" + end)
        << Findings{at(5, 18, "error", {"write 0x00002714", "[-Wparenthesised]"}),
                    at(5, "warning", {"[-Wfield-bits]"})};
    // The macro is defined only after the block, yet its cast is applied. 0x101 is positive and
    // keeps its value as a plain literal, unlike 0x80004001 in the table above, so a replacement
    // is offered.
    QTest::newRow("fix: a macro the header defines after the block")
        << QByteArray(global + "//**Text:X\n#define E_X _HRESULT_TYPEDEF_(0x00000101L)\n" + end +
                      "#define _HRESULT_TYPEDEF_(_sc) ((HRESULT)_sc)\n")
        << Findings{at(4, 13, "error", {"write 0x00000101", "[-Wmacro-call]"})};
    // Defines are counted as C reads them: casts, suffixes and macros too.
    QTest::newRow("error defines outside every block, as com_err writes them")
        << QByteArray(module + "#define KRB5_H\n#define KRB5KDC_ERR_NONE (-1765328384L)\n"
                               "#define KRB5KDC_ERR_NAME_EXP (-1765328383L)\n"
                               "#define ERROR_TABLE_BASE_krb5 (-1765328384L)\n")
        << Findings{at(3, "error",
                       {"no block takes the 3 defines of lines 3-5, so the catalogue holds no "
                        "error",
                        "[-Wstray-defines]"})};
    // The parser stops after 0x10 and would file 16. C adds one and gets 17, which is 0x00000011,
    // so the define looks right but the catalogue would differ from the program.
    QTest::newRow("a value the catalogue reads otherwise than C")
        << QByteArray(global + "//**Text:X\n#define E_X 0x10 + 1\n" + end)
        << Findings{at(4, 13, "error",
                       {"value of E_X is read as 0x00000010, but C reads '0x10 + 1' as 17 (int)",
                        "write 0x00000011", "[-Wc-value]"})};
    // The macro is not defined in the header, so C has no value for it. "!write 0x" makes sure
    // that the tool does not invent one.
    QTest::newRow("no fix for a value a C compiler does not know either")
        << QByteArray(global + "//**Text:X\n#define E_X MAKE_HRESULT(1, 4, 2)\n" + end)
        << Findings{
               at(4, 13, "error",
                  {"a macro call 'MAKE_HRESULT'", "!write 0x", "no fix knows it",
                   "it uses MAKE_HRESULT, which the header does not define", "[-Wmacro-call]"})};
    QTest::newRow("every failing line of a block at once")
        << QByteArray(global +
                      "//**Text:A\n#define E_A __MSABI_LONG(0x1)\n/* note\n   more */\n"
                      "//**Text:B\n#define E_B __MSABI_LONG(0x2)\n#define E_C E_B\n" +
                      end + "#define TABLE_BASE (2133571328L)\n")
        << Findings{at(4, 13, "error",
                       {"a macro call '__MSABI_LONG'", "the block ends here",
                        "lines 5-9 of its block are ignored (2 defines dropped)",
                        "4 more lines of the block fail (lines 5-9)", "a C comment (2)",
                        "a macro call '__MSABI_LONG' (1)", "an alias of another symbol (1)",
                        "write 0x00000001"}),
                    at(5, 1, "error", {"a C comment", "use // for this comment"}),
                    at(6, 4, "error", {"a C comment", "use // for this comment"}),
                    at(8, 13, "error", {"write 0x00000002"}),
                    at(9, 13, "error", {"alias", "move this alias after the block's end marker"})};
    QTest::newRow("an alias with a text of its own moves with it")
        << QByteArray(global + "//**Text:A\n#define E_A 0x1\n//**Text:B\n#define E_B E_A\n" + end)
        << Findings{at(6, 13, "error", {"alias", "block ends here", "move this alias"})};
}

// Each finding of 'oxerr check' on a small header, at its line, and nothing
// else; the exit status and the summary follow from them.
void TestOxErrTool::headerFindings()
{
    QFETCH(QByteArray, header);
    QFETCH(Findings, expected);

    QTemporaryDir work;
    QVERIFY(work.isValid());
    QVERIFY(OxErrTest::writeFile(work.filePath(QStringLiteral("snippet.h")), header));

    // LC_ALL asks for UTF-8, the encoding that the rows about bytes assume where utf8Locale is
    // true.
    const Run run = runTool(work.path(), {"check", "snippet.h"}, {"LC_ALL=C.UTF-8"});
    const QList<Reported> reported = reportedFor(QStringLiteral("snippet.h"), run.err);
    // All findings as one text, printed whenever a comparison fails, so the reader sees the
    // neighbours of the finding that differs.
    QString shown;
    for (const Reported& r : reported)
        shown += QStringLiteral("%1 %2: %3\n").arg(r.line).arg(r.severity, r.text);
    // Must come before the loop, which reads reported at the indices of expected.
    QVERIFY2(reported.size() == expected.size(), qPrintable(run.err));
    int errors = 0;
    int warnings = 0;
    for (int i = 0; i < expected.size(); ++i) {
        QVERIFY2(reported.at(i).line == expected.at(i).line, qPrintable(shown));
        QVERIFY2(reported.at(i).severity == expected.at(i).severity, qPrintable(shown));
        // Rows that were made without a column hold -1 and are not compared here.
        if (expected.at(i).column >= 0)
            QVERIFY2(reported.at(i).column == expected.at(i).column, qPrintable(shown));
        // "!word": a word the finding must not hold.
        for (const QString& word : expected.at(i).words)
            QVERIFY2(word.startsWith(QLatin1Char('!')) ? !reported.at(i).text.contains(word.mid(1))
                                                       : reported.at(i).text.contains(word),
                     qPrintable(word + QLatin1String(" in:\n") + shown));
        // The conditional expression yields the variable itself, so ++ counts in one of the two. A
        // severity other than "error" is counted as a warning.
        ++(expected.at(i).severity == QLatin1String("error") ? errors : warnings);
    }
    // One error makes the status 1; warnings alone leave it at 0.
    QCOMPARE(run.status, errors > 0 ? 1 : 0);
    QStringList counts;
    // The plural depends on the count: "1 error", "6 errors". The two parts are joined by " and ",
    // and a count of zero is left out.
    if (errors > 0)
        counts << QStringLiteral("%1 error%2").arg(errors).arg(errors == 1 ? "" : "s");
    if (warnings > 0)
        counts << QStringLiteral("%1 warning%2").arg(warnings).arg(warnings == 1 ? "" : "s");
    // A header without findings gets no summary at all, so the expected text is empty then.
    const QString summary = counts.isEmpty()
                                ? QString()
                                : QStringLiteral("oxerr check: ") +
                                      counts.join(QLatin1String(" and ")) + QLatin1Char('\n');
    QVERIFY2(run.err.endsWith(summary), qPrintable(run.err));
    // endsWith() is true for an empty summary whatever the tool printed. This count closes the
    // gap: no summary line without findings, exactly one with them.
    QCOMPARE(run.err.count(QStringLiteral("oxerr check: ")), summary.isEmpty() ? 0 : 1);
}

// A block whose every define is a macro call, after a decimal-looking value.
const char MacroBlock[] = "//**ModuleCode:0x300000\n"
                          "//**ErrBeginGlobalErrorCodes\n"
                          "//**Text:A\n#define E_A 10\n"
                          "//**Text:B\n#define E_B __MSABI_LONG(0x2)\n"
                          "//**Text:C\n#define E_C __MSABI_LONG(0x3)\n"
                          "//**Text:D\n#define E_D __MSABI_LONG(0x4)\n"
                          "//**Text:E\n#define E_E __MSABI_LONG(0x5)\n"
                          "//**Text:F\n#define E_F __MSABI_LONG(0x6)\n"
                          "//**Text:G\n#define E_G __MSABI_LONG(0x7)\n"
                          "//**ErrEndErrorCodes\n";

void TestOxErrTool::findingOptions_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Expected>("out");
    QTest::addColumn<Expected>("err");
    QTest::addColumn<int>("status");

    const QString decimal = QStringLiteral(
        "snippet.h:4:13: %1: value 10 of E_A is read as hexadecimal 0x00000010 (decimal 16), "
        "where a C compiler reads decimal 10 (0x0000000A); write 0x10 or 0x0000000A [%2]\n");
    const QString first = QStringLiteral(
        "snippet.h:6:13: error: line is no valid define (a macro call '__MSABI_LONG'): '#define "
        "E_B __MSABI_LONG(0x2)': the block ends here; lines 7-16 of its block are ignored (5 "
        "defines dropped); 5 more lines of the block fail (lines 8-16): a macro call "
        "'__MSABI_LONG' (5); write 0x00000002 [-Wmacro-call]\n");
    const QString more = QStringLiteral(
        "snippet.h:8:13: error: line is no valid define (a macro call '__MSABI_LONG'): '#define "
        "E_C __MSABI_LONG(0x3)'; write 0x00000003 [-Wmacro-call]\n"
        "snippet.h:10:13: error: line is no valid define (a macro call '__MSABI_LONG'): '#define "
        "E_D __MSABI_LONG(0x4)'; write 0x00000004 [-Wmacro-call]\n"
        "snippet.h:12: note: 3 more defines in this block use the macro call '__MSABI_LONG' "
        "(lines 12-16)\n");
    const QString warning = decimal.arg(QLatin1String("warning"), QLatin1String("-Wdecimal"));

    // The note hides no error from the count: E_B to E_G are six errors, and E_A gives the
    // warning.
    QTest::newRow("repeated causes are grouped; the summary counts them all")
        << QStringList{"check", "snippet.h"} << Nothing
        << exactly(warning + first + more + "oxerr check: 6 errors and 1 warning\n") << 1;
    QTest::newRow("--max-errors ends the file's findings with what is left out")
        << QStringList{"check", "--max-errors", "2", "snippet.h"} << Nothing
        << exactly(warning + first + more.section(QLatin1Char('\n'), 0, 0) +
                   "\nsnippet.h: note: 4 more findings are left out (--max-errors 0 shows all)\n"
                   "oxerr check: 6 errors and 1 warning\n")
        << 1;
    QTest::newRow("-Wno-KIND silences a kind")
        << QStringList{"check", "-Wno-decimal", "snippet.h"} << Nothing
        << exactly(first + more + "oxerr check: 6 errors\n") << 1;
    // The option may stand after the header. The warning becomes an error, so there are seven
    // errors and no warning.
    QTest::newRow("-Werror=KIND makes a kind an error")
        << QStringList{"check", "snippet.h", "-Werror=decimal"} << Nothing
        << exactly(decimal.arg(QLatin1String("error"), QLatin1String("-Werror=decimal")) + first +
                   more + "oxerr check: 7 errors\n")
        << 1;
    // check -q keeps the findings and the status and drops the last line only.
    QTest::newRow("-q leaves out the summary")
        << QStringList{"check", "-q", "-Wno-decimal", "snippet.h"} << Nothing
        << exactly(first + more) << 1;
    // Only kinds that are warnings by nature can be switched. Trying it with another kind is wrong
    // usage, status 2, and not silently ignored.
    QTest::newRow("an error cannot be silenced")
        << QStringList{"check", "-Wno-macro-call", "snippet.h"} << Nothing
        << exactly("oxerr check: findings of kind 'macro-call' are errors, which "
                   "'-Wno-macro-call' cannot change (see 'oxerr help check')\n")
        << 2;
    QTest::newRow("an error cannot be made a warning")
        << QStringList{"check", "-Wno-error=macro-call", "snippet.h"} << Nothing
        << exactly("oxerr check: findings of kind 'macro-call' are errors, which "
                   "'-Wno-error=macro-call' cannot change (see 'oxerr help check')\n")
        << 2;
    // An underscore in place of the hyphen makes the whole rest of the option the name of a kind,
    // which does not exist. The message then lists the forms there are.
    QTest::newRow("an unknown -W form names the forms")
        << QStringList{"check", "-Wno_decimal", "snippet.h"} << Nothing
        << exactly("oxerr check: unknown kind of finding 'no_decimal' in '-Wno_decimal' (the -W "
                   "options are -WKIND, -Wno-KIND, -Werror=KIND, -Wno-error=KIND, -Werror and "
                   "-Wno-error) (see 'oxerr help check')\n")
        << 2;
    QTest::newRow("an unknown -f option names the one there is")
        << QStringList{"check", "-fmax-error=3", "snippet.h"} << Nothing
        << exactly("oxerr check: unknown option '-fmax-error=3' (the -f option is "
                   "-fmax-errors=N) (see 'oxerr help check')\n")
        << 2;
    QTest::newRow("wrong -fmax-errors")
        << QStringList{"check", "-fmax-errors=many", "snippet.h"} << Nothing
        << exactly("oxerr check: -fmax-errors takes a number of 0 or more, not 'many' (see "
                   "'oxerr help check')\n")
        << 2;
    // Behind "--" the word is a file name. The decimal warning is therefore still shown, and the
    // file, which is not there, gives an error of its own.
    QTest::newRow("after -- a -W option is a file")
        << QStringList{"check", "snippet.h", "--", "-Wno-decimal"} << Nothing
        << containing({"[-Wdecimal]", "\n-Wno-decimal: error: "}) << 1;
    QTest::newRow("unknown kind")
        << QStringList{"check", "-Werror=decimals", "snippet.h"} << Nothing
        << exactly("oxerr check: unknown kind of finding 'decimals' in '-Werror=decimals' (see "
                   "'oxerr help check')\n")
        << 2;
    // -1 follows an option that wants a value, so it is taken as that value and refused as a
    // number, not reported as an unknown option.
    QTest::newRow("wrong --max-errors")
        << QStringList{"check", "--max-errors", "-1", "snippet.h"} << Nothing
        << exactly("oxerr check: --max-errors takes a number of 0 or more, not '-1' (see 'oxerr "
                   "help check')\n")
        << 2;
    QTest::newRow("unknown format")
        << QStringList{"check", "--format", "xml", "snippet.h"} << Nothing
        << exactly("oxerr check: unknown format 'xml' (choose text, json, sarif) (see 'oxerr help "
                   "check')\n")
        << 2;
    QTest::newRow("json: every finding with its fix, none grouped")
        << QStringList{"check", "--format", "json", "snippet.h"}
        << containing({"\"file\": \"snippet.h\"", "\"line\": 16", "\"column\": 13",
                       "\"kind\": \"macro-call\"", "\"severity\": \"error\"",
                       "\"replacement\": \"0x00000007\"", "\"hexReplacement\": \"0x10\"",
                       "\"decimalReplacement\": \"0x0000000A\""})
        << Nothing << 1;
    // The end column lies one behind the last character: __MSABI_LONG(0x2) starts at column 13 and
    // is 17 characters long, which gives 30.
    QTest::newRow("sarif: a log of version 2.1.0 with rules, regions and fixes")
        << QStringList{"check", "--format", "sarif", "snippet.h"}
        << containing({"\"version\": \"2.1.0\"", "sarif-schema-2.1.0.json", "\"name\": \"oxerr\"",
                       "\"version\": \"1.0.0.0\"", "\"informationUri\": \"man:oxerr(1)\"",
                       "\"id\": \"macro-call\"", "\"id\": \"encoding-comment\"",
                       "\"ruleId\": \"decimal\"", "\"level\": \"warning\"", "\"startLine\": 6",
                       "\"startColumn\": 13", "\"endColumn\": 30", "\"text\": \"0x00000002\"",
                       "\"uri\": \"snippet.h\"", "\"uriBaseId\": \"%SRCROOT%\""})
        << Nothing << 1;
}

// The options that choose which findings are shown, how, and in what form.
void TestOxErrTool::findingOptions()
{
    QFETCH(QStringList, arguments);
    QFETCH(Expected, out);
    QFETCH(Expected, err);
    QFETCH(int, status);

    QTemporaryDir work;
    QVERIFY(work.isValid());
    QVERIFY(OxErrTest::writeFile(work.filePath(QStringLiteral("snippet.h")), MacroBlock));
    const Run run = runTool(work.path(), arguments);
    QVERIFY2(matches(out, run.out), qPrintable(run.out));
    QVERIFY2(matches(err, run.err), qPrintable(run.err));
    QCOMPARE(run.status, status);
    // The forms for programs are whole JSON documents.
    if (arguments.contains(QStringLiteral("--format")) && status == 1) {
        // A summary or a note on standard output would spoil the document and show up here as a
        // parse error. Rows with an unknown format end with status 2 and have no document to
        // parse.
        QJsonParseError error;
        QJsonDocument::fromJson(run.out.toUtf8(), &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
    }
}

// A warning of two kinds each, and two errors: the first ends the block, the
// second fails in the lines it drops.
const char RulesHeader[] = "//**ModuleCode:0x300000\n"
                           "//**ModuleName:A\n"
                           "//**ModuleName:B\n"
                           "//**ErrBeginGlobalErrorCodes\n"
                           "//**Text:A\n#define E_A 10\n"
                           "#define E_B 0x2\n"
                           "//**Text:C\n#define E_C __MSABI_LONG(0x3)\n"
                           "//**ErrEndErrorCodes\n"
                           "//**ModuleName:C\n";

// The stderr of 'oxerr check rules.h' for findings written as letters: k
// (line 3) and l (line 11) the repeated keys, d the decimal-looking value, t
// the missing text, m the macro call; upper case for an error, lower case
// for a warning; those in parentheses are left out, with a note that says
// how many, and counted in the summary.
QString rulesFindings(const QString& shown)
{
    // Shared by both repeated module names: %1 is the line of the finding, %2 the severity, %3 the
    // line of the name it replaces, %4 the tag.
    const QString key = QStringLiteral("rules.h:%1: %2: '//**ModuleName' is given again; its value "
                                       "replaces the one at line %3 [%4]\n");
    QString text;
    int errors = 0;
    int warnings = 0;
    // 0 until a parenthesis opens, then one more than the number of findings left out so far.
    int leftOut = 0;
    for (const QChar letter : shown) {
        // Blanks only separate the letters and a closing parenthesis has no effect, so nothing
        // that is shown may follow a parenthesised part.
        if (!letter.isLetter()) {
            leftOut += letter == QLatin1Char('(') ? 1 : 0;
            continue;
        }
        const bool error = letter.isUpper();
        // Counted before the check for findings left out, because the summary covers them as well.
        // "k d T (M l)" gives 2 errors and 3 warnings.
        ++(error ? errors : warnings);
        if (leftOut > 0) {
            ++leftOut;
            continue;
        }
        // The letter's case settles the severity; for t and m the text below is fixed, since those
        // two are errors in every row.
        const QString severity = error ? QStringLiteral("error") : QStringLiteral("warning");
        // A warning raised to an error is tagged -Werror=KIND, one left as it is -WKIND.
        const auto tag = [&](const char* kind) {
            return QLatin1String(error ? "-Werror=" : "-W") + QLatin1String(kind);
        };
        switch (letter.toLower().toLatin1()) {
        case 'k':
            text += key.arg(3).arg(severity).arg(2).arg(tag("repeated-key"));
            break;
        case 'l':
            text += key.arg(11).arg(severity).arg(3).arg(tag("repeated-key"));
            break;
        case 'd':
            text += QStringLiteral("rules.h:6:13: %1: value 10 of E_A is read as hexadecimal "
                                   "0x00000010 (decimal 16), where a C compiler reads decimal 10 "
                                   "(0x0000000A); write 0x10 or 0x0000000A [%2]\n")
                        .arg(severity, tag("decimal"));
            break;
        case 't':
            text += QStringLiteral("rules.h:7:9: error: error E_B has no '//**Text:' line before "
                                   "it: the block ends here; lines 8-9 of its block are ignored "
                                   "(1 define dropped); 1 more line of the block fails (line 9): "
                                   "a macro call '__MSABI_LONG' (1); put a '//**Text:' line "
                                   "with the error's text before it [-Wmissing-text]\n");
            break;
        case 'm':
            // Only its own line and value are named; the lines lost are already counted in the
            // finding that ended the block.
            text += QStringLiteral("rules.h:9:13: error: line is no valid define (a macro call "
                                   "'__MSABI_LONG'): '#define E_C __MSABI_LONG(0x3)'; write "
                                   "0x00000003 [-Wmacro-call]\n");
            break;
        }
    }
    // For "(M l)" leftOut is 3 and the note says "2 more findings are"; for "(M)" it is 2 and the
    // note says "1 more finding is".
    if (leftOut > 0)
        text += QStringLiteral("rules.h: note: %1 more finding%2 left out (--max-errors 0 shows "
                               "all)\n")
                    .arg(leftOut - 1)
                    .arg(leftOut == 2 ? " is" : "s are");
    QStringList counts;
    if (errors > 0)
        counts << QStringLiteral("%1 error%2").arg(errors).arg(errors == 1 ? "" : "s");
    if (warnings > 0)
        counts << QStringLiteral("%1 warning%2").arg(warnings).arg(warnings == 1 ? "" : "s");
    // The summary is added without a condition, since each row has at least the two errors T and
    // M.
    return text + QStringLiteral("oxerr check: ") + counts.join(QLatin1String(" and ")) +
           QLatin1Char('\n');
}

void TestOxErrTool::findingRules_data()
{
    QTest::addColumn<QStringList>("options");
    // The findings as rulesFindings writes them.
    QTest::addColumn<QString>("shown");

    // In the order of the lines: 3, 6, 7, 9, 11. T and M are capitals in all rows, because no
    // option can change a kind that is an error by nature.
    const QString all = QStringLiteral("k d T M l");
    QTest::newRow("without options") << QStringList() << all;
    QTest::newRow("-Wno-KIND silences a kind") << QStringList{"-Wno-decimal"} << "k T M l";
    // d is gone altogether: --werror raises the warnings that are shown but does not bring back a
    // silenced one. The three rows after this one give the same result for the other order and the
    // other spelling.
    QTest::newRow("-Wno-KIND silences a kind under a later --werror")
        << QStringList{"-Wno-decimal", "--werror"} << "K T M L";
    QTest::newRow("-Wno-KIND silences a kind under an earlier --werror")
        << QStringList{"--werror", "-Wno-decimal"} << "K T M L";
    QTest::newRow("-Wno-KIND silences a kind under a later -Werror")
        << QStringList{"-Wno-decimal", "-Werror"} << "K T M L";
    QTest::newRow("-Wno-KIND silences a kind under an earlier -Werror")
        << QStringList{"-Werror", "-Wno-decimal"} << "K T M L";
    // For the same kind the later option decides whether it is shown: silenced here, shown as an
    // error in the next row.
    QTest::newRow("-Werror=KIND -Wno-KIND silences")
        << QStringList{"-Werror=decimal", "-Wno-decimal"} << "k T M l";
    QTest::newRow("-Wno-KIND -Werror=KIND shows an error")
        << QStringList{"-Wno-decimal", "-Werror=decimal"} << "k D T M l";
    QTest::newRow("-WKIND shows a kind silenced before it")
        << QStringList{"-Wno-decimal", "-Wdecimal"} << all;
    QTest::newRow("-Wno-KIND after -WKIND silences")
        << QStringList{"-Wdecimal", "-Wno-decimal"} << "k T M l";
    // Silencing does not undo the earlier -Werror=decimal. When -Wdecimal shows the kind again, it
    // is still an error.
    QTest::newRow("-WKIND shows again what -Werror=KIND made an error")
        << QStringList{"-Werror=decimal", "-Wno-decimal", "-Wdecimal"} << "k D T M l";
    // The exception for one kind holds against the general --werror, whichever of the two comes
    // first; the next row has them the other way round.
    QTest::newRow("-Wno-error=KIND keeps a warning under an earlier --werror")
        << QStringList{"--werror", "-Wno-error=decimal"} << "K d T M L";
    QTest::newRow("-Wno-error=KIND keeps a warning under a later -Werror")
        << QStringList{"-Wno-error=decimal", "-Werror"} << "K d T M L";
    // For one kind the later of these two options wins, and the finding is a warning again.
    QTest::newRow("-Wno-error=KIND after -Werror=KIND")
        << QStringList{"-Werror=decimal", "-Wno-error=decimal"} << all;
    QTest::newRow("-Werror=KIND after -Wno-error=KIND")
        << QStringList{"-Wno-error=decimal", "-Werror=decimal"} << "k D T M l";
    // -Wno-error=KIND speaks only about the severity, so it does not show the kind again as
    // -Wdecimal would.
    QTest::newRow("-Wno-error=KIND shows no kind that was silenced")
        << QStringList{"-Wno-decimal", "-Wno-error=decimal"} << "k T M l";
    // Between the two general options the later one wins, as the next row confirms.
    QTest::newRow("-Wno-error undoes an earlier --werror")
        << QStringList{"--werror", "-Wno-error"} << all;
    QTest::newRow("--werror after -Wno-error")
        << QStringList{"-Wno-error", "--werror"} << "K D T M L";
    // Errors stay, as -w touches warnings only. The following rows show that no other option,
    // before or after it, brings a warning back.
    QTest::newRow("-w silences every warning") << QStringList{"-w"} << "T M";
    QTest::newRow("-w wins over a later -WKIND") << QStringList{"-w", "-Wdecimal"} << "T M";
    QTest::newRow("-w wins over -Werror=KIND and --werror")
        << QStringList{"-Werror=decimal", "--werror", "-w"} << "T M";
    // The warnings k and d come before the first error and are shown without being counted. After
    // T the limit is reached, and both M and the warning l are left out.
    QTest::newRow("--max-errors counts errors, not warnings")
        << QStringList{"--max-errors", "1"} << "k d T (M l)";
    QTest::newRow("--max-errors leaves out the warnings after the last error shown")
        << QStringList{"--max-errors", "2"} << "k d T M (l)";
    QTest::newRow("--max-errors counts warnings made errors")
        << QStringList{"--werror", "--max-errors", "1"} << "K (D T M L)";
    // k and l are silenced, not left out by the limit, so the note counts M alone.
    QTest::newRow("--max-errors leaves out no silenced finding")
        << QStringList{"-Wno-repeated-key", "--max-errors", "1"} << "d T (M)";
    QTest::newRow("-fmax-errors=N is --max-errors N")
        << QStringList{"-fmax-errors=1"} << "k d T (M l)";
    // The two spellings set the same limit, and the last one counts; 0 means no limit.
    QTest::newRow("--max-errors after -fmax-errors wins")
        << QStringList{"-fmax-errors=1", "--max-errors=0"} << all;
    QTest::newRow("-fmax-errors after --max-errors wins")
        << QStringList{"--max-errors", "0", "-fmax-errors=1"} << "k d T (M l)";
}

// The options about findings as gcc applies them, in their order; compile
// takes them as check does.
void TestOxErrTool::findingRules()
{
    QFETCH(QStringList, options);
    QFETCH(QString, shown);

    QTemporaryDir work;
    QVERIFY(work.isValid());
    QVERIFY(OxErrTest::writeFile(work.filePath(QStringLiteral("rules.h")), RulesHeader));
    const Run check = runTool(work.path(), QStringList{"check"} + options + QStringList{"rules.h"});
    // The whole of standard error is compared, so the order of the findings, the note and the
    // summary are tested as well.
    QCOMPARE(check.err, rulesFindings(shown));
    QCOMPARE(check.status, 1);

    const Run compile = runTool(work.path(), QStringList{"compile", "-o", "out"} + options +
                                                 QStringList{"rules.h"});
    // The findings without check's summary. lastIndexOf() is used because the summary is the last
    // line.
    const QString findings = check.err.left(check.err.lastIndexOf(QLatin1String("oxerr check:")));
    // compile must begin with the same findings and go straight on with its own summary.
    QVERIFY2(compile.err.startsWith(findings + QStringLiteral("oxerr compile: 0 headers compiled")),
             qPrintable(compile.err));
    QCOMPARE(compile.status, 1);
}

void TestOxErrTool::compileDocumentsAreCheck_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QStringList>("options");

    QTest::newRow("json") << QStringLiteral("json") << QStringList();
    QTest::newRow("sarif") << QStringLiteral("sarif") << QStringList();
    // Here the limit and the severities change what the document holds, so the two commands must
    // agree on these as well.
    QTest::newRow("json with options")
        << QStringLiteral("json")
        << QStringList{"--werror", "-Wno-error=decimal", "--max-errors", "1"};
    QTest::newRow("sarif with options")
        << QStringLiteral("sarif") << QStringList{"-Werror=decimal", "-Wno-repeated-key"};
    QTest::newRow("sarif with -w") << QStringLiteral("sarif") << QStringList{"-w"};
}

// compile --format writes the document check writes for the same headers
// and options, on standard output alone: a header with findings, a missing
// one, a compiled catalogue given as a header, and one that compiles, whose
// path goes to standard error.
void TestOxErrTool::compileDocumentsAreCheck()
{
    QFETCH(QString, format);
    QFETCH(QStringList, options);

    QTemporaryDir work;
    QVERIFY(work.isValid());
    QVERIFY(OxErrTest::writeFile(work.filePath(QStringLiteral("rules.h")), RulesHeader));
    QVERIFY(copyFixtures({QStringLiteral("axis_errors.h"), QStringLiteral("0x00300000.err")},
                         work.path()));
    // Four kinds of input: findings, no file, a catalogue in place of a header, and a header that
    // compiles.
    const QStringList headers{"rules.h", "missing.h", "0x00300000.err", "axis_errors.h"};
    const Run check =
        runTool(work.path(), QStringList{"check", "--format", format} + options + headers);
    // --keep-going is needed for the comparison. compile would otherwise stop at rules.h, and its
    // document would lack the three inputs after it, which check goes through.
    const Run compile = runTool(
        work.path(), QStringList{"compile", "--keep-going", "-o", "out", "--format", format} +
                         options + headers);
    QCOMPARE(check.status, 1);
    QCOMPARE(compile.status, 1);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(check.outBytes, &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    // Two empty outputs would be equal too; this makes sure that there is something to compare.
    QVERIFY(!document.isEmpty());
    QCOMPARE(compile.out, check.out);
    // In the forms for programs check writes no summary.
    QCOMPARE(check.err, QString());
    // Only axis_errors.h compiles. The other three fail in every row, since the errors in rules.h
    // cannot be silenced.
    QVERIFY2(compile.err.startsWith(QStringLiteral("oxerr compile: wrote out/0x00300000.err\n"
                                                   "oxerr compile: 1 header compiled, 3 failed (")),
             qPrintable(compile.err));
    // This must also hold in the row with --max-errors 1, so the limit counts for each input by
    // itself and not for the whole run.
    QVERIFY(check.out.contains(QLatin1String("this is a compiled catalogue, not a header")));
    QVERIFY(check.out.contains(QLatin1String("missing.h")));
}

void TestOxErrTool::sarifLocations_data()
{
    // The header made below the work directory.
    QTest::addColumn<QString>("file");
    // How the command line names it: "<work>" stands for the work directory.
    QTest::addColumn<QString>("argument");
    // Its URI: "<work>" stands for the work directory's file URI; none for
    // standard input.
    QTest::addColumn<QString>("uri");

    // Blanks, '#', '%', brackets and characters beyond ASCII all need an escape in a URI; the
    // slash between the names does not.
    const QString marks = QStringLiteral("a b#c%d [e] \u00e4\u20ac\U0001F600/x#1.h");
    // Each byte of the UTF-8 form is escaped: C3 A4, then E2 82 AC, then F0 9F 98 80. A second
    // escape of the percent signs would turn %20 into %2520 and fail the row.
    const QString encoded =
        QStringLiteral("a%20b%23c%25d%20%5Be%5D%20%C3%A4%E2%82%AC%F0%9F%98%80/x%231.h");
    QTest::newRow("an absolute path as a file URI")
        << marks << QStringLiteral("<work>/") + marks << QStringLiteral("<work>/") + encoded;
    QTest::newRow("a relative path as a relative reference") << marks << marks << encoded;
    // "./sub/../sub//h.h" loses its detours and the doubled slash, so one file has one URI however
    // it was named.
    QTest::newRow("a relative path cleaned") << "sub/h.h"
                                             << "./sub/../sub//h.h"
                                             << "sub/h.h";
#ifndef Q_OS_WIN
    // Windows has no colon in a file name.
    QTest::newRow("a colon in a relative path is no scheme") << "a:b/h.h"
                                                             << "a:b/h.h"
                                                             << "a%3Ab/h.h";
#endif
    // The header is still written to the directory but not read: the text comes through the pipe.
    // A null URI tells the test to expect a description.
    QTest::newRow("standard input has no URI") << "h.h"
                                               << "-" << QString();
}

// Where a SARIF log says its findings are: a file URI for an absolute path,
// a reference relative to the working directory (given as a file URI ending
// in "/") for a relative one, and a description alone for standard input.
void TestOxErrTool::sarifLocations()
{
    QFETCH(QString, file);
    QFETCH(QString, argument);
    QFETCH(QString, uri);

    QTemporaryDir work;
    QVERIFY(work.isValid());
    // The work directory as the tool sees it, with symbolic links resolved.
    const QString root = QFileInfo(work.path()).canonicalFilePath();
    // For "h.h" path() gives ".", and mkpath() has nothing to do.
    QVERIFY(QDir(root).mkpath(QFileInfo(file).path()));
    // The content is the same for all rows; only its place matters. It has findings, so the log
    // has results whose locations can be compared.
    QVERIFY(OxErrTest::writeFile(QDir(root).filePath(file), RulesHeader));
    const QString rootUri = QUrl::fromLocalFile(root).toString(QUrl::FullyEncoded);
    const bool standardInput = argument == QLatin1String("-");
    // QString(argument) is a copy, because replace() changes the string it is called on. Standard
    // input gets the header in the one row that reads it.
    const Run run = runTool(
        root,
        {"check", "--format", "sarif", QString(argument).replace(QLatin1String("<work>"), root)},
        {}, standardInput ? QByteArray(RulesHeader) : QByteArray());
    QCOMPARE(run.status, 1);
    // A missing member gives an undefined value, and its conversions give empty objects. If the
    // output is no JSON at all, the chain runs through and the check of results below fails.
    const QJsonObject sarifRun =
        QJsonDocument::fromJson(run.outBytes).object().value("runs").toArray().at(0).toObject();
    const QJsonArray results = sarifRun.value("results").toArray();
    QVERIFY(!results.isEmpty());
    // Compared as a whole object, so a member too many, such as a uriBaseId on an absolute path,
    // is noticed as well.
    QJsonObject expected;
    if (standardInput)
        expected.insert("description", QJsonObject{{"text", "standard input"}});
    else
        expected.insert("uri", QString(uri).replace(QLatin1String("<work>"), rootUri));
    // Only a relative path refers to a base; an absolute one begins with "<work>" in the table.
    if (!standardInput && !argument.startsWith(QLatin1String("<work>")))
        expected.insert("uriBaseId", "%SRCROOT%");
    for (const QJsonValue& result : results) {
        // Every result is looked at, so a location that is right in the first one only does not
        // pass.
        const QJsonObject location = result.toObject()
                                         .value("locations")
                                         .toArray()
                                         .at(0)
                                         .toObject()
                                         .value("physicalLocation")
                                         .toObject();
        QCOMPARE(location.value("artifactLocation").toObject(), expected);
    }
    // The base is declared only when some location refers to it. Its URI ends in a slash: without
    // it a reader would resolve the relative path against the parent directory.
    const QJsonObject bases = sarifRun.value("originalUriBaseIds").toObject();
    if (expected.contains("uriBaseId"))
        QCOMPARE(bases.value("%SRCROOT%").toObject().value("uri").toString(),
                 rootUri + QLatin1Char('/'));
    else
        QVERIFY(bases.isEmpty());
}

namespace {

struct Replacement
{
    // Offset of the first code unit replaced, counted in the text without a byte-order mark.
    int start;
    // One behind the last code unit replaced; equal to start where text is only inserted.
    int end;
    QString text;
};

// The header with the replacements of the fixes chosen, each region counted
// in UTF-16 code units of the header as it was; of two at the same place the
// one named first comes first.
QByteArray applied(const QByteArray& header, const QList<Replacement>& replacements)
{
    // Indices are sorted and not the replacements themselves, because the order in which they were
    // named decides between two at one place.
    QList<int> order;
    for (int i = 0; i < replacements.size(); ++i)
        order << i;
    // From the end, so that the places before stay where they were; at one
    // place the later first, so that the earlier ends up before it.
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        // Descending by start, then descending by index. Two insertions X and Y at one place,
        // named in this order, are made as Y first and X after it at the same place, which gives
        // "XY".
        return replacements.at(a).start != replacements.at(b).start
                   ? replacements.at(a).start > replacements.at(b).start
                   : a > b;
    });
    // Qt's decoder drops a byte-order mark; the header keeps it.
    const QByteArray mark = header.startsWith("\xEF\xBB\xBF") ? header.left(3) : QByteArray();
    QString text = QString::fromUtf8(header);
    for (int i : qAsConst(order))
        text.replace(replacements.at(i).start, replacements.at(i).end - replacements.at(i).start,
                     replacements.at(i).text);
    // Offsets count from the first character behind the mark, so it is put back only when all
    // replacements are made.
    return mark + text.toUtf8();
}

// Where line and column (both from 1) are in the header.
int offsetOf(const QString& text, int line, int column)
{
    int at = 0;
    for (int i = 1; i < line; ++i)
        at = text.indexOf(QLatin1Char('\n'), at) + 1;
    return at + column - 1;
}

} // namespace

void TestOxErrTool::sarifFixesAreWhatFixWrites_data()
{
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<QString>("values");

    const QByteArray global = "//**ModuleCode:0x300000\n//**ErrBeginGlobalErrorCodes\n";
    // One define for each kind of fix: a decimal-looking value, a macro call, an alias with a text
    // of its own and a parenthesised value with a suffix.
    const QByteArray every = global + "//**Text:Decimal\n#define E_A 10\n"
                                      "//**Text:Macro\n#define E_B __MSABI_LONG(0x2)\n"
                                      "//**Text:Alias of A\n#define E_C E_A\n"
                                      "//**Text:D\n#define E_D (0x4L)\n"
                                      "//**ErrEndErrorCodes\n";
    // The two rows differ in E_A alone: 0x10 for the hexadecimal reading, 0x0000000A for the
    // decimal one in the next row.
    QTest::newRow("every form of fix, read as hexadecimal") << every << "hex";
    QTest::newRow("every form of fix, read as decimal") << every << "decimal";
    // The byte-order mark makes the header UTF-8 also where the locale's
    // encoding is another (Windows).
    QTest::newRow("lines ending in CR LF, the end marker without a line break")
        << QByteArray("\xEF\xBB\xBF//**ModuleCode:0x300000\r\n//**ErrBeginGlobalErrorCodes\r\n"
                      "//**Text:Alias of A\r\n#define E_C E_A\r\n"
                      "//**Text:B\r\n#define E_B __MSABI_LONG(0x2) // \xC3\xBC\r\n"
                      "//**ErrEndErrorCodes")
        << "hex";
    // The text 'A' stands before an alias but belongs to E_A, so it must stay. The second alias
    // takes its own text along. Both are inserted at the same place, behind the end marker and
    // before #endif, so their order is tested too.
    QTest::newRow("an alias whose text the next define takes, two aliases")
        << global + "//**Text:A\n#define E_ALIAS E_A\n#define E_A 0x1\n"
                    "//**Text:Alias of A\n#define E_OTHER E_A\n//**Text:C\n#define E_C 0x3\n"
                    "//**ErrEndErrorCodes\n#endif\n"
        << "hex";
}

// Applied to the header, the fixes of a SARIF log (of two readings the one
// chosen) give what 'oxerr fix' writes, byte for byte; the JSON names the
// lines that the SARIF moves; every result names its rule by index.
void TestOxErrTool::sarifFixesAreWhatFixWrites()
{
    QFETCH(QByteArray, header);
    QFETCH(QString, values);

    QTemporaryDir work;
    QVERIFY(work.isValid());
    QVERIFY(OxErrTest::writeFile(work.filePath(QStringLiteral("snippet.h")), header));
    // The same header goes through three ways: fixes as regions, fixes as fields, and the mended
    // header itself.
    const Run sarif = runTool(work.path(), {"check", "--format", "sarif", "snippet.h"});
    const Run json = runTool(work.path(), {"check", "--format", "json", "snippet.h"});
    const Run fix = runTool(work.path(), {"fix", "-o", "-", "--values", values, "snippet.h"});
    // Status 0 means that no finding is left that is an error, so every fault of the header had a
    // fix.
    QCOMPARE(fix.status, 0);
    const QJsonObject run =
        QJsonDocument::fromJson(sarif.outBytes).object().value("runs").toArray().at(0).toObject();
    const QJsonArray rules =
        run.value("tool").toObject().value("driver").toObject().value("rules").toArray();
    const QJsonArray results = run.value("results").toArray();
    const QJsonArray findings = QJsonDocument::fromJson(json.outBytes).array();
    // Both documents list the findings in the same order, and the loop pairs them by index.
    QCOMPARE(results.size(), findings.size());

    const QString text = QString::fromUtf8(header);
    // Chooses by the beginning of the description, in line with what --values told fix.
    const QString chosen = values == QLatin1String("hex") ? QStringLiteral("Hexadecimal reading")
                                                          : QStringLiteral("Decimal reading");
    QList<Replacement> replacements;
    for (int i = 0; i < results.size(); ++i) {
        const QJsonObject result = results.at(i).toObject();
        // A result without an index gives -1, for which at() returns an undefined value, so the
        // comparison fails and does not fall back on rule 0.
        QCOMPARE(rules.at(result.value("ruleIndex").toInt(-1)).toObject().value("id"),
                 result.value("ruleId"));
        const QJsonArray fixes = result.value("fixes").toArray();
        // A result without fixes gives an empty object here and adds no replacement.
        QJsonObject fixToMake = fixes.at(0).toObject();
        // Two fixes are alternatives of which only one may be made. Decimal comes first and
        // hexadecimal second, and the test insists on this order.
        if (fixes.size() == 2) {
            QStringList descriptions;
            for (const QJsonValue& each : fixes)
                descriptions
                    << each.toObject().value("description").toObject().value("text").toString();
            QVERIFY2(descriptions.at(0).startsWith("Decimal reading") &&
                         descriptions.at(1).startsWith("Hexadecimal reading"),
                     qPrintable(descriptions.join('\n')));
            fixToMake = fixes.at(descriptions.at(0).startsWith(chosen) ? 0 : 1).toObject();
        }
        // Lines that a fix takes out as a whole, which is what moving a line begins with.
        QList<int> deletedLines;
        for (const QJsonValue& change : fixToMake.value("artifactChanges").toArray()) {
            QCOMPARE(change.toObject().value("artifactLocation").toObject().value("uri").toString(),
                     QStringLiteral("snippet.h"));
            for (const QJsonValue& value : change.toObject().value("replacements").toArray()) {
                const QJsonObject region = value.toObject().value("deletedRegion").toObject();
                const int line = region.value("startLine").toInt();
                // SARIF may leave out endLine when the region stays in one line; the start line is
                // then the default.
                const int endLine = region.value("endLine").toInt(line);
                // A region that ends in a later line includes a line break: the line goes, not
                // just part of it.
                if (endLine > line)
                    deletedLines << line;
                // All offsets refer to the unchanged header. applied() makes that work by going
                // from the end to the beginning.
                replacements << Replacement{
                    offsetOf(text, line, region.value("startColumn").toInt()),
                    offsetOf(text, endLine, region.value("endColumn").toInt()),
                    value.toObject().value("insertedContent").toObject().value("text").toString()};
            }
        }
        const QJsonObject jsonFix = findings.at(i).toObject().value("fix").toObject();
        // Only a finding about an alias has this member; other fixes replace a value in place and
        // delete no line.
        if (jsonFix.contains("moveAfterLine")) {
            // The alias itself stands at the finding's line. Its text, where it goes along, is
            // above it, so its line is put in front to match the order of the regions.
            QList<int> named{findings.at(i).toObject().value("line").toInt()};
            if (jsonFix.contains("companionLine"))
                named.prepend(jsonFix.value("companionLine").toInt());
            QCOMPARE(deletedLines, named);
        }
    }
    // Without replacements applied() would return the header as it was, and a fix that changed
    // nothing would pass.
    QVERIFY(!replacements.isEmpty());
    QCOMPARE(applied(header, replacements), fix.outBytes);
}

void TestOxErrTool::fixHeaders_data()
{
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<QStringList>("options");
    // The header fix writes, byte for byte (null: none is written).
    QTest::addColumn<QByteArray>("fixed");
    QTest::addColumn<Expected>("err");
    QTest::addColumn<int>("status");
    // Lines that 'oxerr dump' of the fixed header shows.
    QTest::addColumn<QStringList>("catalogue");

    // Line ends are CR LF here, and the expected headers have them throughout: fix has to keep the
    // ones it finds, also in lines it adds.
    const QByteArray global = "//**ModuleCode:0x600000\r\n//**ErrBeginGlobalErrorCodes\r\n";
    const QByteArray end = "//**ErrEndErrorCodes\r\n";
    // Only the two values in the block change. The blanks in front of them, the comment behind one
    // of them and the table base outside the block stay as they are.
    QTest::newRow("com_err table: decimal literals with a suffix in parentheses")
        << QByteArray(global +
                      "//**Text:Wrong magic number\r\n"
                      "#define EXT2_ET_MAGIC_EXT2FS_FILSYS    (2133571329L)\r\n"
                      "//**Text:Bad block list\r\n"
                      "#define EXT2_ET_MAGIC_BADBLOCKS_LIST   (2133571330L) /* 2 */\r\n" +
                      end + "#define ERROR_TABLE_BASE_ext2 (2133571328L)\r\n")
        << QStringList()
        << QByteArray(global +
                      "//**Text:Wrong magic number\r\n"
                      "#define EXT2_ET_MAGIC_EXT2FS_FILSYS    0x7F2BB701\r\n"
                      "//**Text:Bad block list\r\n"
                      "#define EXT2_ET_MAGIC_BADBLOCKS_LIST   0x7F2BB702 /* 2 */\r\n" +
                      end + "#define ERROR_TABLE_BASE_ext2 (2133571328L)\r\n")
        << containing({"oxerr fix: out/snippet.h: 2 fixes made\n"}) << 0
        << QStringList{"0x7F2BB701 EXT2_ET_MAGIC_EXT2FS_FILSYS \"Wrong magic number\"",
                       "0x7F2BB702 EXT2_ET_MAGIC_BADBLOCKS_LIST \"Bad block list\""};
    // C gives E_NOTIMPL and E_FAIL negative values: their plain literals
    // would be unsigned, so they are written only when asked for.
    const QByteArray winerror =
        "#define _HRESULT_TYPEDEF_(_sc) ((HRESULT)_sc)\n"
        "//**ModuleCode:0x500000\n//**ErrBeginGlobalErrorCodes\n"
        "//**Text:Not implemented\n#define E_NOTIMPL _HRESULT_TYPEDEF_(0x80004001L)\n"
        "/* Unspecified\n * failures */\n"
        "//**Text:Unspecified failure\n#define E_FAIL ((HRESULT)0x80004005L)\n"
        "#define E_FAILED E_FAIL\n"
        "//**Text:Out of memory\n  #define ERROR_OUTOFMEMORY __MSABI_LONG(14)\n"
        "//**ErrEndErrorCodes";
    // The four fixes are the two lines of the C comment, the alias moved behind the end marker and
    // 14 written as 0x0000000E. The two negative values stay, so errors remain and the status is
    // 1. The last line had no line break and gets one before the alias.
    QTest::newRow("winerror block: what keeps C's meaning is fixed, the rest told")
        << winerror << QStringList()
        << QByteArray("#define _HRESULT_TYPEDEF_(_sc) ((HRESULT)_sc)\n"
                      "//**ModuleCode:0x500000\n//**ErrBeginGlobalErrorCodes\n"
                      "//**Text:Not implemented\n#define E_NOTIMPL _HRESULT_TYPEDEF_(0x80004001L)\n"
                      "// Unspecified\n // failures\n"
                      "//**Text:Unspecified failure\n#define E_FAIL ((HRESULT)0x80004005L)\n"
                      "//**Text:Out of memory\n  #define ERROR_OUTOFMEMORY 0x0000000E\n"
                      "//**ErrEndErrorCodes\n#define E_FAILED E_FAIL\n")
        << containing({"out/snippet.h:5:19: error: line is no valid define (a macro call "
                       "'_HRESULT_TYPEDEF_')",
                       "C gives it the long -2147467263, which 0x80004001 would make the "
                       "unsigned int 2147500033 ('oxerr fix --change-c-types' writes it so)",
                       "out/snippet.h:9:16: error:",
                       "oxerr fix: out/snippet.h: 4 fixes made, 2 values left as C means them "
                       "(the plain literals would change their type or sign in C; "
                       "--change-c-types writes them all the same)\n"})
        << 1 << QStringList();
    // The same header with the two values written as well: 4 + 2 = 6 fixes and status 0. Each
    // change of meaning in C is named; -2147467263 and 2147500033 are the same 32 bits read with
    // and without a sign.
    QTest::newRow("--change-c-types writes them and names each")
        << winerror << QStringList{"--change-c-types"}
        << QByteArray("#define _HRESULT_TYPEDEF_(_sc) ((HRESULT)_sc)\n"
                      "//**ModuleCode:0x500000\n//**ErrBeginGlobalErrorCodes\n"
                      "//**Text:Not implemented\n#define E_NOTIMPL 0x80004001\n"
                      "// Unspecified\n // failures\n"
                      "//**Text:Unspecified failure\n#define E_FAIL 0x80004005\n"
                      "//**Text:Out of memory\n  #define ERROR_OUTOFMEMORY 0x0000000E\n"
                      "//**ErrEndErrorCodes\n#define E_FAILED E_FAIL\n")
        << containing({"out/snippet.h: note: E_NOTIMPL changes from the long -2147467263 to "
                       "the unsigned int 2147500033\n",
                       "out/snippet.h: note: E_FAIL changes from the long -2147467259 to the "
                       "unsigned int 2147500037\n",
                       "oxerr fix: out/snippet.h: 6 fixes made\n"})
        << 0
        << QStringList{"0x80004001 E_NOTIMPL \"Not implemented\"",
                       "0x80004005 E_FAIL \"Unspecified failure\"",
                       "0x0000000E ERROR_OUTOFMEMORY \"Out of memory\""};
    // The text was meant for the alias. Outside the block a text marker would have no effect, so
    // it becomes a plain comment in front of the define.
    QTest::newRow("an alias's own text goes along as a comment")
        << QByteArray(global +
                      "//**Text:A\r\n#define E_A 0x1\r\n//**Text:Alias of A\r\n"
                      "#define E_B E_A\r\n//**Text:C\r\n#define E_C 0x3\r\n" +
                      end)
        << QStringList()
        << QByteArray(global +
                      "//**Text:A\r\n#define E_A 0x1\r\n//**Text:C\r\n"
                      "#define E_C 0x3\r\n" +
                      end + "// Alias of A\r\n#define E_B E_A\r\n")
        << containing({"1 fix made"}) << 0
        << QStringList{"0x00000001 E_A \"A\"", "0x00000003 E_C \"C\""};
    // Moving the text with the alias would leave E_A without one. It stays, and E_A is filed with
    // 'A'.
    QTest::newRow("a text before an alias that the next define takes stays")
        << QByteArray(global + "//**Text:A\r\n#define E_ALIAS E_A\r\n#define E_A 0x1\r\n" + end)
        << QStringList()
        << QByteArray(global + "//**Text:A\r\n#define E_A 0x1\r\n" + end +
                      "#define E_ALIAS E_A\r\n")
        << containing({"1 fix made"}) << 0 << QStringList{"0x00000001 E_A \"A\""};
    const QByteArray decimal = global + "//**Text:No child\r\n#define ECHILD 10\r\n" + end;
    // Neither reading can be preferred without being told. The header is copied unchanged, the
    // warning remains, and as no error is left the status is 0.
    QTest::newRow("a decimal-looking value waits for the author's choice")
        << decimal << QStringList() << decimal
        << containing({"out/snippet.h:4:16: warning: value 10 of ECHILD",
                       "0 fixes made, 1 decimal-looking value left (--values hex or --values "
                       "decimal says which reading is meant)\n"})
        << 0 << QStringList{"0x00000010 ECHILD \"No child\""};
    // The catalogue keeps its 0x10, but the value that C programs see changes from ten to sixteen,
    // and the note says so.
    QTest::newRow("--values hex keeps what is read now")
        << decimal << QStringList{"--values", "hex"}
        << QByteArray(global + "//**Text:No child\r\n#define ECHILD 0x10\r\n" + end)
        << exactly("out/snippet.h: note: ECHILD changes in C from the int 10 to the int 16\n"
                   "oxerr fix: out/snippet.h: 1 fix made\n")
        << 0 << QStringList{"0x00000010 ECHILD \"No child\""};
    // C's value stays ten, so no note is due; it is the catalogue that changes, from 0x10 to
    // 0x0000000A.
    QTest::newRow("--values decimal takes what a C compiler reads")
        << decimal << QStringList{"--values", "decimal"}
        << QByteArray(global + "//**Text:No child\r\n#define ECHILD 0x0000000A\r\n" + end)
        << exactly("oxerr fix: out/snippet.h: 1 fix made\n") << 0
        << QStringList{"0x0000000A ECHILD \"No child\""};
    // The header is written although nothing in it could be mended. -q drops the summary, not the
    // finding, and status 1 says that an error is left.
    QTest::newRow("what has no known fix is left and told")
        << QByteArray(global + "//**Text:A\r\n#define E_A MAKE_HRESULT(1, 4, 2)\r\n" + end)
        << QStringList{"-q"}
        << QByteArray(global + "//**Text:A\r\n#define E_A MAKE_HRESULT(1, 4, 2)\r\n" + end)
        << containing({"out/snippet.h:4:13: error: line is no valid define (a macro call "
                       "'MAKE_HRESULT')"})
        << 1 << QStringList();
    // The null array for the header demands that no file appears.
    QTest::newRow("--values takes hex or decimal")
        << decimal << QStringList{"--values", "octal"} << QByteArray()
        << exactly("oxerr fix: --values takes hex or decimal, not 'octal' (see 'oxerr help "
                   "fix')\n")
        << 2 << QStringList();
}

// fix writes a new header with the fixes that check names; compiled, it
// gives the catalogue that the C header means.
void TestOxErrTool::fixHeaders()
{
    QFETCH(QByteArray, header);
    QFETCH(QStringList, options);
    QFETCH(QByteArray, fixed);
    QFETCH(Expected, err);
    QFETCH(int, status);
    QFETCH(QStringList, catalogue);

    QTemporaryDir work;
    QVERIFY(work.isValid());
    QVERIFY(OxErrTest::writeFile(work.filePath(QStringLiteral("snippet.h")), header));
    const Run run =
        runTool(work.path(), QStringList{"fix", "-o", "out"} + options + QStringList{"snippet.h"});
    QVERIFY2(matches(err, run.err), qPrintable(run.err));
    QCOMPARE(run.status, status);
    // The messages go to standard error, and standard output is kept for -o -.
    QCOMPARE(run.out, QString());
    // The header itself is never touched.
    QCOMPARE(bytesOf(work.filePath(QStringLiteral("snippet.h"))), header);
    // isNull(), not isEmpty(): null is the sign of a run that must not write a header.
    if (fixed.isNull()) {
        QVERIFY(!QFile::exists(work.filePath(QStringLiteral("out/snippet.h"))));
        return;
    }
    QCOMPARE(bytesOf(work.filePath(QStringLiteral("out/snippet.h"))), fixed);
    // The rows without catalogue lines have headers in which errors are left; dump would return 1
    // for them.
    if (catalogue.isEmpty())
        return;
    // Reads the mended header with the tool itself. Status 0 shows that it parses without an
    // error, and the entries show that each value was filed under its text.
    const Run dump = runTool(work.path(), {"dump", "out/snippet.h"});
    QCOMPARE(dump.status, 0);
    for (const QString& entry : catalogue)
        QVERIFY2(dump.out.contains(entry), qPrintable(dump.out));
}

void TestOxErrTool::inputs_data()
{
    QTest::addColumn<QStringList>("arguments");
    // Work-directory name, then the fixture copied there under it.
    QTest::addColumn<QStringList>("copies");
    // Given to the tool through a pipe; empty for the rows that name files.
    QTest::addColumn<QByteArray>("standardInput");
    QTest::addColumn<Expected>("out");
    QTest::addColumn<Expected>("err");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("created");

    const QStringList none;
    QTest::newRow("check -") << QStringList{"check", "-"} << none
                             << bytesOf(fixturePath("axis_errors.h")) << Nothing << Nothing << 0
                             << none;
    // In messages the input is called <stdin>; lines and columns are the same as for the file.
    QTest::newRow("check - with errors")
        << QStringList{"check", "-"} << none << bytesOf(fixturePath("parse_errors.h")) << Nothing
        << containing({"<stdin>:5:9: error: sub-module AXIS_SUB_LIMITS",
                       "<stdin>:19:22: error: line is no valid define",
                       "oxerr check: 4 errors and 1 warning\n"})
        << 1 << none;
#ifdef Q_OS_UNIX
    // Windows has neither /dev/stdin nor an endless device like /dev/zero.
    QTest::newRow("check /dev/stdin from a pipe")
        << QStringList{"check", "/dev/stdin"} << none << bytesOf(fixturePath("parse_errors.h"))
        << Nothing << containing({"/dev/stdin:5:9: error: sub-module AXIS_SUB_LIMITS"}) << 1
        << none;
    // /dev/zero never ends, so the size cannot be asked beforehand. The tool has to stop reading
    // at its limit of 256 MiB.
    QTest::newRow("check of an endless device")
        << QStringList{"check", "/dev/zero"} << QStringList() << QByteArray() << Nothing
        << exactly("/dev/zero: error: the input is larger than 256 MiB, far beyond any header; "
                   "nothing of it is read\n"
                   "oxerr check: 1 error\n")
        << 1 << QStringList();
#endif
    QTest::newRow("compile -") << QStringList{"compile", "-o", "out", "-"} << none
                               << bytesOf(fixturePath("axis_errors.h"))
                               << exactly("out/0x00300000.err\n")
                               << exactly("oxerr compile: 1 header compiled, 0 failed\n") << 0
                               << QStringList{"out/0x00300000.err"};
    // The heading shows <stdin>, while the name for the header is "stdin" without brackets, since
    // it serves as a file name.
    QTest::newRow("dump -") << QStringList{"dump", "-"} << none
                            << bytesOf(fixturePath("axis_errors.h"))
                            << containing({"<stdin>\n  module        0x00300000 \"Axis control\"",
                                           "  header        \"stdin\"\n"})
                            << Nothing << 0 << none;
    QTest::newRow("compile a header named *.err")
        << QStringList{"compile", "-o", "out", "axis.err"}
        << QStringList{"axis.err", "axis_errors.h"} << QByteArray()
        << exactly("out/0x00300000.err\n")
        << exactly("oxerr compile: 1 header compiled, 0 failed\n") << 0
        << QStringList{"out/0x00300000.err"};
    QTest::newRow("dump a header whose lines end in CR alone")
        << QStringList{"dump", "cr_line_ends.h"} << QStringList{"cr_line_ends.h", "cr_line_ends.h"}
        << QByteArray() << Nothing
        << containing({"cr_line_ends.h: error: the file has no '//**' marker line, so it is no "
                       "annotated header"})
        << 1 << none;
    // The name of the header is taken from the file as it is called here, axis.err, and not from
    // the fixture.
    QTest::newRow("dump a header named *.err")
        << QStringList{"dump", "axis.err"} << QStringList{"axis.err", "axis_errors.h"}
        << QByteArray()
        << containing({"axis.err\n  module        0x00300000 \"Axis control\"",
                       "  header        \"axis\"\n"})
        << Nothing << 0 << none;
    // Refused as wrong usage, as for a file named *.h: again the content counts.
    QTest::newRow("decompile a header named *.err")
        << QStringList{"decompile", "axis.err"} << QStringList{"axis.err", "axis_errors.h"}
        << QByteArray() << Nothing
        << exactly("oxerr decompile: 'axis.err' is a header, no compiled catalogue (see 'oxerr "
                   "help decompile')\n")
        << 2 << none;
    QTest::newRow("dump a compiled file named *.h")
        << QStringList{"dump", "catalogue.h"} << QStringList{"catalogue.h", "0x00300000.err"}
        << QByteArray()
        << containing({"catalogue.h\n  module        0x00300000", "\"axis_errors\""}) << Nothing
        << 0 << none;
    // The header is named after what the catalogue records, axis_errors, and not after the name of
    // the file.
    QTest::newRow("decompile a compiled file named *.h")
        << QStringList{"decompile", "-o", "hdr", "catalogue.h"}
        << QStringList{"catalogue.h", "0x00300000.err"} << QByteArray()
        << exactly("hdr/axis_errors.h\n") << Nothing << 0 << QStringList{"hdr/axis_errors.h"};
    // Shared by the rows for check, compile and dump, which tell this finding in the same words
    // and differ in the summary only.
    const char unannotated[] = "plain.h: error: the file has no '//**' marker line, so it is no "
                               "annotated header: give it a '//**ModuleCode:' line and put its "
                               "error codes between '//**ErrBeginGlobalErrorCodes' and "
                               "'//**ErrEndErrorCodes' [-Wunannotated]\n";
    QTest::newRow("check a header without markers")
        << QStringList{"check", "plain.h"} << QStringList{"plain.h", "no_markers.h"} << QByteArray()
        << Nothing << exactly(unannotated + QStringLiteral("oxerr check: 1 error\n")) << 1 << none;
    QTest::newRow("compile a header without markers")
        << QStringList{"compile", "-o", "out", "plain.h"} << QStringList{"plain.h", "no_markers.h"}
        << QByteArray() << Nothing
        << exactly(unannotated + QStringLiteral("oxerr compile: 0 headers compiled, 1 failed (1 "
                                                "error)\n"))
        << 1 << none;
    // dump has no summary line, so the finding stands alone.
    QTest::newRow("dump a header without markers")
        << QStringList{"dump", "plain.h"} << QStringList{"plain.h", "no_markers.h"} << QByteArray()
        << Nothing << exactly(unannotated) << 1 << none;
    QTest::newRow("compile a compiled file")
        << QStringList{"compile", "-o", "out", "axis.err"}
        << QStringList{"axis.err", "0x00300000.err"} << QByteArray() << Nothing
        << exactly("axis.err: error: this is a compiled catalogue, not a header\n"
                   "oxerr compile: 0 headers compiled, 1 failed (1 error)\n")
        << 1 << none;
    // The finding is the same as in the row before, only the summary is check's.
    QTest::newRow("check a compiled file as compile tells it")
        << QStringList{"check", "axis.err"} << QStringList{"axis.err", "0x00300000.err"}
        << QByteArray() << Nothing
        << exactly("axis.err: error: this is a compiled catalogue, not a header\n"
                   "oxerr check: 1 error\n")
        << 1 << none;

    // Codes from standard input; what the installed files leave unknown.
    QTest::newRow("lookup -")
        << QStringList{"lookup", "-"} << QStringList{"base/0x00300000.err", "0x00300000.err"}
        << QByteArray("0x300401, 0x9999\n\n  zz;0x300401\n")
        << exactly(QString(AxisLookup) + AxisLookup)
        << exactly("<stdin>:3: error: bad code 'zz' (write 0x and hexadecimal digits, or a "
                   "decimal number)\n"
                   "oxerr: unknown code 0x00009999: no catalogue of module 0x00000000 found "
                   "(searched \"base\": base; \"appl\": appl)\n")
        << 1 << none;
    // A damaged catalogue lies where the right one is sought. The message names it as the cause
    // and does not just say that the module is missing.
    QTest::newRow("lookup names a refused file")
        << QStringList{"lookup", "0x300401"} << QStringList{"base/0x00300000.err", "broken.err"}
        << QByteArray() << Nothing
        << exactly("oxerr: unknown code 0x00300401: base/0x00300000.err was refused: Failed to "
                   "open file '0x00300000.err'!\n")
        << 1 << none;
    // The content would fit but the name does not, and the database goes by names. The message
    // gives the name the file needs.
    QTest::newRow("lookup names a file named for another module")
        << QStringList{"lookup", "0x300401"} << QStringList{"base/axis.err", "0x00300000.err"}
        << QByteArray() << Nothing
        << exactly("oxerr: unknown code 0x00300401: base/axis.err holds module 0x00300000, but "
                   "the database seeks it as 0x00300000.err (rename the file)\n")
        << 1 << none;
    // The database looks entries up by the key they are filed under; the
    // code an entry records plays no part in where the answer comes from.
    QTest::newRow("lookup of entries that record another code")
        << QStringList{"lookup", "0xB00401", "0xB00402"}
        << QStringList{"base/0x00b00000.err", "recoded.err"} << QByteArray()
        << exactly("0x00B00401\n"
                   "  module      0x00B00000 \"Recoded\"\n"
                   "  sub-module  0x00000400 RC_SUB \"Drive\"\n"
                   "  error       RC_WHOLE \"Whole code recorded\"\n"
                   "0x00B00402\n"
                   "  module      0x00B00000 \"Recoded\"\n"
                   "  sub-module  0x00000400 RC_SUB \"Drive\"\n"
                   "  error       RC_OTHER \"Another key recorded\"\n")
        << Nothing << 0 << none;
    // fromGlobalSubModule must be false although the entry records the key of another one: the
    // answer was found in the sub-module that the code names.
    QTest::newRow("lookup json of an entry that records another code")
        << QStringList{"lookup", "--json", "0xB00402"}
        << QStringList{"base/0x00b00000.err", "recoded.err"} << QByteArray()
        << containing({"\"errorSymbol\": \"RC_OTHER\"", "\"fromGlobalSubModule\": false"})
        << Nothing << 0 << none;

    // Names and paths from files are shown with their control characters
    // escaped: no line of its own, no terminal sequence.
    const QStringList controls{"base/0x00a00000.err", "controls.err"};
    QTest::newRow("list escapes control characters of a name")
        << QStringList{"list"} << controls << QByteArray()
        << exactly("0x00A00000 Evil\\x1b[31m\\x0amodule\\x00x\n") << Nothing << 0 << none;
    // The name is also part of a message here, so the escaping has to work on standard error as
    // well.
    QTest::newRow("lookup escapes control characters of a name")
        << QStringList{"lookup", "0xA00401"} << controls << QByteArray() << Nothing
        << exactly("oxerr: unknown code 0x00A00401: module 0x00A00000 (Evil\\x1b[31m\\x0amodule"
                   "\\x00x) has no entry for it\n")
        << 1 << none;
#ifndef Q_OS_WIN
    // (Windows allows no control character in a file name.)
    QTest::newRow("a file name cannot forge a finding")
        << QStringList{"check", "evil\nname.h:7: error: forged"}
        << QStringList{"evil\nname.h:7: error: forged", "no_module_code.h"} << QByteArray()
        << Nothing
        << exactly("evil\\x0aname.h:7: error: forged: error: no module code (the header has no "
                   "'//**ModuleCode:' marker) [-Wmodule-code]\n"
                   "oxerr check: 1 error\n")
        << 1 << none;
#endif
    // Three pairs: a sound catalogue, a damaged one under the name 0x00400000.err, and the spindle
    // catalogue under a name that look-ups do not seek. list shows the module of the last one all
    // the same and tells both peculiarities; the status stays 0.
    QTest::newRow("list names refused files")
        << QStringList{"list"}
        << QStringList{"base/0x00300000.err", "0x00300000.err",   "base/0x00400000.err",
                       "broken.err",          "appl/spindle.err", "0x00400000.err"}
        << QByteArray() << exactly("0x00300000 Axis control\n0x00400000 Spindle control\n")
        << exactly("oxerr: base/0x00400000.err was refused: Failed to open file "
                   "'0x00400000.err'!\n"
                   "oxerr: appl/spindle.err holds module 0x00400000, but a look-up seeks it as "
                   "0x00400000.err (rename the file)\n")
        << 0 << none;
}

// Inputs that are no regular files, and names that do not tell the content.
void TestOxErrTool::inputs()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, copies);
    QFETCH(QByteArray, standardInput);
    QFETCH(Expected, out);
    QFETCH(Expected, err);
    QFETCH(int, status);
    QFETCH(QStringList, created);
    // The environment is left as programEnvironment() makes it; these rows are about inputs only.
    runCase(copies, arguments, {}, standardInput, out, err, status, created);
}

void TestOxErrTool::namedPipe_data()
{
    QTest::addColumn<QStringList>("arguments");
    // The fixture whose bytes are sent through the pipe.
    QTest::addColumn<QString>("header");
    QTest::addColumn<int>("status");
    // A part that standard error must contain. Empty means that there may be a summary of the tool
    // but no finding.
    QTest::addColumn<QString>("err");
    QTest::addColumn<QStringList>("created");

    QTest::newRow("check") << QStringList{"check", "pipe"} << "axis_errors.h" << 0 << QString()
                           << QStringList();
    QTest::newRow("check with errors")
        << QStringList{"check", "pipe"} << "parse_errors.h" << 1
        << "pipe:19:22: error: line is no valid define" << QStringList();
    QTest::newRow("compile") << QStringList{"compile", "-o", "out", "pipe"} << "axis_errors.h" << 0
                             << "1 header compiled" << QStringList{"out/0x00300000.err"};
    // The module code is refused only after the whole pipe has been read, and no file may appear.
    QTest::newRow("compile refuses what it checked")
        << QStringList{"compile", "-o", "out", "pipe"} << "code_fields.h" << 1
        << "pipe:1:16: error: module code 0x00300001" << QStringList();
    // namedPipe() also looks for the module code of this header in the output of dump, so another
    // header here would need a change there.
    QTest::newRow("dump") << QStringList{"dump", "pipe"} << "spindle_errors.h" << 0 << QString()
                          << QStringList();
}

// A named pipe can be read once: the tool must read it exactly once, and
// neither hang on a second open nor see it empty.
void TestOxErrTool::namedPipe()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, header);
    QFETCH(int, status);
    QFETCH(QString, err);
    QFETCH(QStringList, created);
#ifdef Q_OS_WIN
    // Windows's named pipes live in \\.\pipe\, not in a directory: the
    // tool reads one there, written once and closed by the test.
    static int serial = 0;
    // The process id and a counter make the name differ between test programs running at once and
    // between the rows of one run.
    const QString name = QStringLiteral("\\\\.\\pipe\\oxerr-test-%1-%2")
                             .arg(QCoreApplication::applicationPid())
                             .arg(++serial);
    // Write only, one instance, and overlapped: without that flag waiting for the tool to connect
    // could not be given a time limit.
    const HANDLE pipe = CreateNamedPipeW(reinterpret_cast<const wchar_t*>(name.utf16()),
                                         PIPE_ACCESS_OUTBOUND | FILE_FLAG_OVERLAPPED,
                                         PIPE_TYPE_BYTE | PIPE_WAIT, 1, 65536, 65536, 0, nullptr);
    QVERIFY(pipe != INVALID_HANDLE_VALUE);
    // Closes the pipe when one of the checks below returns early.
    auto closePipe = qScopeGuard([pipe] { CloseHandle(pipe); });
    // The rows say "pipe"; the anchors make sure that only the whole argument is replaced and not
    // a part of another one.
    arguments.replaceInStrings(QRegularExpression(QStringLiteral("^pipe$")), name);
    err.replace(QStringLiteral("pipe:"), name + QLatin1Char(':'));
    const QByteArray content = bytesOf(fixturePath(header));
    QVERIFY(!content.isEmpty());

    QTemporaryDir work;
    QVERIFY(work.isValid());
    // Declared after the work directory and so destroyed before it: a tool that still runs after a
    // failed check is ended before its directory is removed.
    QProcess process;
    process.setWorkingDirectory(work.path());
    process.start(QStringLiteral(OXERR_TOOL_PATH), arguments);
    QVERIFY(process.waitForStarted());
    OVERLAPPED connecting{};
    connecting.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    const auto closeEvent = qScopeGuard([&connecting] { CloseHandle(connecting.hEvent); });
    // For an overlapped pipe the call returns FALSE in two good cases: the tool is already
    // connected, or it is still to come. In the second case the event tells of the connection, and
    // ten seconds are allowed for it.
    if (!ConnectNamedPipe(pipe, &connecting)) {
        const DWORD error = GetLastError();
        QVERIFY2(error == ERROR_PIPE_CONNECTED ||
                     (error == ERROR_IO_PENDING &&
                      WaitForSingleObject(connecting.hEvent, 10000) == WAIT_OBJECT_0),
                 "the tool never opened the pipe");
    }
    OVERLAPPED writing{};
    writing.hEvent = connecting.hEvent;
    // The connection may have set the event. Waiting on it for the write without a reset could
    // return at once.
    ResetEvent(writing.hEvent);
    DWORD written = 0;
    if (!WriteFile(pipe, content.constData(), DWORD(content.size()), nullptr, &writing))
        QCOMPARE(GetLastError(), DWORD(ERROR_IO_PENDING));
    // The last argument makes the call wait until the write is finished; written is valid only
    // after that.
    QVERIFY(GetOverlappedResult(pipe, &writing, &written, TRUE));
    QCOMPARE(qint64(written), qint64(content.size()));
    // Once the tool has read it all, closing the pipe ends its input.
    FlushFileBuffers(pipe);
    // Dismissed before the handle is closed by hand, or the guard would close it a second time at
    // the end.
    closePipe.dismiss();
    CloseHandle(pipe);
#else
    QTemporaryDir work;
    QVERIFY(work.isValid());
    const QByteArray pipe = QFile::encodeName(work.filePath(QStringLiteral("pipe")));
    // Readable and writable for the user alone. Nobody has the pipe open yet, so the tool will
    // wait in its open() until the test opens the other end.
    QCOMPARE(::mkfifo(pipe.constData(), 0600), 0);
    const QByteArray content = bytesOf(fixturePath(header));
    QVERIFY(!content.isEmpty());

    QProcess process;
    process.setWorkingDirectory(work.path());
    process.start(QStringLiteral(OXERR_TOOL_PATH), arguments);
    QVERIFY(process.waitForStarted());
    // Opening for writing without blocking succeeds once the tool reads.
    int fd = -1;
    // Up to 1000 attempts 10 ms apart give the tool about ten seconds. A plain blocking open would
    // hang the test if the tool never opened the pipe.
    for (int attempt = 0; attempt < 1000 && fd < 0; ++attempt) {
        // With O_NONBLOCK an open for writing fails as long as nobody reads, and so the loop can
        // try again.
        fd = ::open(pipe.constData(), O_WRONLY | O_NONBLOCK);
        if (fd < 0)
            QThread::msleep(10);
    }
    QVERIFY2(fd >= 0, "the tool never opened the pipe");
    ::fcntl(fd, F_SETFL, 0);
    // The descriptor is blocking again by now, so write() waits when the pipe is full and does not
    // return after a part. Closing the descriptor afterwards gives the tool the end of its input.
    QCOMPARE(::write(fd, content.constData(), size_t(content.size())), ssize_t(content.size()));
    ::close(fd);
#endif
    // A tool that opened the pipe a second time would wait for a writer that no longer comes. The
    // limit of 30 seconds turns that into a failure.
    QVERIFY2(process.waitForFinished(30000), "the tool hangs on the pipe");
    const QString errText = OxErrTest::programText(process.readAllStandardError());
    QCOMPARE(process.exitCode(), status);
    QVERIFY2(err.isEmpty() ? errText.isEmpty() || errText.startsWith(QLatin1String("oxerr"))
                           : errText.contains(err),
             qPrintable(errText));
    // Proves that the content arrived: had the tool seen an empty pipe, there would be no module
    // to show.
    if (arguments.first() == QLatin1String("dump"))
        QVERIFY(process.readAllStandardOutput().contains("module        0x00400000"));
    QStringList after = filesBelow(work.path());
    // Only files made by the tool may remain. removeOne() does nothing if the listing leaves out
    // the pipe.
    after.removeOne(QStringLiteral("pipe"));
    QCOMPARE(after, created);
}

// decompile keeps a header that differs (it may be the hand-written source)
// unless --force is given, and with SOURCE_DATE_EPOCH writes the same bytes
// at every run.
void TestOxErrTool::decompileKeepsHeaders()
{
    QTemporaryDir work;
    QVERIFY(work.isValid());
    QVERIFY(QFile::copy(fixturePath(QStringLiteral("0x00300000.err")),
                        work.filePath(QStringLiteral("axis.err"))));
    QVERIFY(QFile::copy(fixturePath(QStringLiteral("axis_errors.h")),
                        work.filePath(QStringLiteral("axis_errors.h"))));
    const QByteArray source = bytesOf(work.filePath(QStringLiteral("axis_errors.h")));
    const QStringList epoch{"SOURCE_DATE_EPOCH=1700000000"};

    const Run kept = runTool(work.path(), {"decompile", "axis.err"}, epoch);
    QCOMPARE(kept.status, 1);
    QCOMPARE(kept.out, QString());
    QCOMPARE(kept.err, QStringLiteral("axis_errors.h: error: exists and differs from the header "
                                      "made from axis.err; it is kept (--force replaces it)\n"));
    // Not one byte of the existing header may change when the run is refused.
    QCOMPARE(bytesOf(work.filePath(QStringLiteral("axis_errors.h"))), source);

    const Run forced = runTool(work.path(), {"decompile", "--force", "axis.err"}, epoch);
    QCOMPARE(forced.err, QString());
    QCOMPARE(forced.status, 0);
    const QByteArray first = bytesOf(work.filePath(QStringLiteral("axis_errors.h")));
    // The regenerated header has to differ from the hand-written one, otherwise the first run
    // would have had nothing to protect.
    QVERIFY(first != source);
    // 1700000000 is 2023-11-14 22:13:20 UTC.
    QVERIFY2(first.contains("RECREATED_HEADER_axis_errors_at__22_13__Date_14_11_2023"),
             first.constData());

    // Equal content is no conflict, and the run gives the same bytes.
    const Run again = runTool(work.path(), {"decompile", "axis.err"}, epoch);
    QCOMPARE(again.err, QString());
    QCOMPARE(again.status, 0);
    // The path is printed as after any other successful run, although the file was already there
    // with the same content.
    QCOMPARE(again.out, QStringLiteral("axis_errors.h\n"));
    // A header that only begins or only ends like it differs.
    for (const QByteArray& near : {first + '\n', first.left(first.size() - 1), first.mid(1)}) {
        QVERIFY(OxErrTest::writeFile(work.filePath(QStringLiteral("axis_errors.h")), near));
        const Run differs = runTool(work.path(), {"decompile", "axis.err"}, epoch);
        // A byte more at the end, one less at the end, and one less at the beginning: a comparison
        // of sizes or of a common part alone would let one of them pass.
        QCOMPARE(differs.status, 1);
        QCOMPARE(bytesOf(work.filePath(QStringLiteral("axis_errors.h"))), near);
    }
    // In another directory no header stands in the way, so --force is not needed and the bytes are
    // those of the forced run.
    const Run elsewhere = runTool(work.path(), {"decompile", "-o", "other", "axis.err"}, epoch);
    QCOMPARE(elsewhere.status, 0);
    QCOMPARE(bytesOf(work.filePath(QStringLiteral("other/axis_errors.h"))), first);

    const Run badEpoch =
        runTool(work.path(), {"decompile", "-o", "third", "axis.err"}, {"SOURCE_DATE_EPOCH=soon"});
    QCOMPARE(badEpoch.status, 1);
    QVERIFY2(badEpoch.err.contains(QLatin1String("SOURCE_DATE_EPOCH 'soon'")),
             qPrintable(badEpoch.err));
    // The bad value is found before the output directory is made.
    QVERIFY(!QFileInfo::exists(work.filePath(QStringLiteral("third"))));
}

// decompile writes every value as it is into the header: one that a C
// compiler would read otherwise (a comment line drawing the next define into
// it, a macro name that is none) is refused, naming the value; what is safe
// in its place is written.
void TestOxErrTool::decompileRefusesWhatCReadsOtherwise_data()
{
    // One of the names in the list of the test below; it chooses the member that gets the value.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    // The whole of standard error. Empty means that the value is accepted and has to survive the
    // way back through the parser.
    QTest::addColumn<QString>("err");

    // %1 names the value concerned. The second question mark is escaped so that this file itself
    // holds no trigraph.
    const QString continuation =
        "safe.err: error: %1 ends in a line continuation ('\\' or '?\?/'), which would draw "
        "the define on the next line into its comment; nothing is written\n";
    // %1 is the symbol as shown, in quotes and with control characters escaped; %2 says what it
    // belongs to.
    const QString noIdentifier =
        "safe.err: error: the symbol %1 of %2 is no C identifier (a letter or '_', then "
        "letters, digits and '_'), so the define would read differently; nothing is written\n";
    const QString text = "the text of error SAFE_E1 (0x00000001) in sub-module SAFE_SUB "
                         "(0x00000400)";
    // C joins a line that ends in a backslash with the next one before it removes comments, so the
    // define below the text would become part of the comment.
    QTest::newRow("text ending in a backslash") << "text"
                                                << "Drive hot\\" << continuation.arg(text);
    // GCC accepts blanks between the backslash and the line end, so looking at the last character
    // alone is not enough.
    QTest::newRow("text ending in a backslash and blanks")
        << "text"
        << "Drive hot\\ \t " << continuation.arg(text);
    // The three characters stand for a backslash in C where trigraphs are on, with the same effect
    // at the end of a line.
    QTest::newRow("text ending in a trigraph backslash")
        << "text"
        << "Drive hot?\?/" << continuation.arg(text);
    // The keys of the module are written as comment lines too, so the rule covers them as it
    // covers the texts; this row and the next three go through the remaining places.
    QTest::newRow("module name ending in a backslash")
        << "moduleName"
        << "Axis\\" << continuation.arg("the module key ModuleName");
    QTest::newRow("text file ending in a backslash")
        << "textFile"
        << "axis\\" << continuation.arg("the module key TextFile");
    QTest::newRow("text context ending in a backslash")
        << "textContext"
        << "axis\\" << continuation.arg("the module key TextContext");
    QTest::newRow("sub-module name ending in a backslash")
        << "subName"
        << "Drive\\" << continuation.arg("the name of sub-module SAFE_SUB (0x00000400)");
    QTest::newRow("symbol that opens a comment")
        << "symbol"
        << "AX_A /*"
        << noIdentifier.arg("\"AX_A /*\"", "error 0x00000001 in sub-module SAFE_SUB (0x00000400)");
    QTest::newRow("symbol beginning with a digit")
        << "symbol"
        << "1ABC"
        << noIdentifier.arg("\"1ABC\"", "error 0x00000001 in sub-module SAFE_SUB (0x00000400)");
    // An empty symbol would make the value the name of the macro.
    QTest::newRow("empty symbol")
        << "symbol"
        << "" << noIdentifier.arg("\"\"", "error 0x00000001 in sub-module SAFE_SUB (0x00000400)");
    // The message has to escape the control character, or it would reach the terminal through the
    // error text.
    QTest::newRow("symbol with an escape")
        << "symbol"
        << "AX\x1B[2J"
        << noIdentifier.arg("\"AX\\x1b[2J\"",
                            "error 0x00000001 in sub-module SAFE_SUB (0x00000400)");
    // C would take SAFE as the name and the rest as its value.
    QTest::newRow("sub-module symbol with a blank")
        << "subSymbol"
        << "SAFE SUB" << noIdentifier.arg("\"SAFE SUB\"", "sub-module 0x00000400");
    QTest::newRow("header name that rewrites the guard")
        << "baseName"
        << "a) && 0 && defined(b"
        << "safe.err: error: the catalogue's header name \"a) && 0 && defined(b\" holds "
           "characters other than letters, digits and '_', which would make the include guard "
           "read differently; nothing is written\n";
    // A hyphen is fine in a file name but not in the macro name of the include guard, which is
    // made from the header name.
    QTest::newRow("header name with a hyphen")
        << "baseName"
        << "axis-errors"
        << "safe.err: error: the catalogue's header name \"axis-errors\" holds characters "
           "other than letters, digits and '_', which would make the include guard read "
           "differently; nothing is written\n";

    // Comment markers in a "//" comment line and backslashes inside a line
    // change nothing.
    QTest::newRow("text with comment markers") << "text"
                                               << "*/ closes nothing /*" << QString();
    // Only a backslash at the end joins lines; this path has to come through unchanged.
    QTest::newRow("text with an inner backslash") << "text"
                                                  << "C:\\drive\\x" << QString();
    // Letters beyond ASCII are allowed in a name, since it stands in a comment; the rule for
    // identifiers applies to symbols only.
    QTest::newRow("name with letters of any script")
        << "moduleName"
        << "Achssteuerung \u00e4\u00f6\u00fc" << QString();
    QTest::newRow("symbol with underscores and digits") << "symbol"
                                                        << "_SAFE_E1_2" << QString();
}

void TestOxErrTool::decompileRefusesWhatCReadsOtherwise()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, err);

    // All fields start with plain values, and one is replaced below. A refusal can therefore only
    // come from the field that the row names.
    OxErrModule module;
    module.moduleCode = 0xC00000;
    module.moduleName = "Safe";
    module.textFile = "safe";
    module.textContext = "safe";
    module.headerBaseName = "safe";
    OxErrSubModule sub;
    sub.code = 0x400;
    sub.name = "Drive";
    sub.symbol = "SAFE_SUB";
    OxErrSymbolText first("SAFE_E1", "First");
    first.code = 1;
    OxErrSymbolText second("SAFE_E2", "Second");
    second.code = 2;
    // Runs parallel to names: both lists must keep the same order, as the index found in one is
    // used in the other.
    QString* const fields[] = {&module.headerBaseName, &module.moduleName, &module.textFile,
                               &module.textContext,    &sub.symbol,        &sub.name,
                               &first.symbol,          &first.text};
    const QStringList names{"baseName",  "moduleName", "textFile", "textContext",
                            "subSymbol", "subName",    "symbol",   "text"};
    // For an unknown name indexOf() gives -1, which would lead to a place before the array.
    QVERIFY(names.contains(field));
    *fields[names.indexOf(field)] = value;
    // Only now, because insert() stores copies: a value written through the pointers after this
    // would not reach the module.
    sub.errorCodes.insert(1, first);
    sub.errorCodes.insert(2, second);
    module.subModules.insert(0x400, sub);

    QTemporaryDir work;
    QVERIFY(work.isValid());
    OxErrHeaderFileParser converter;
    OxErrParserAccess::module(converter) = module;
    QString message;
    QVERIFY2(converter.saveBinaryFile(work.filePath("safe.err"), message), qPrintable(message));

    // --force: the refusal is no matter of an existing header.
    const Run run = runTool(work.path(), {"decompile", "--force", "-o", "hdr", "safe.err"});
    // The complete error text, so that the value named and the escaping are compared as well.
    QCOMPARE(run.err, err);
    QCOMPARE(run.status, err.isEmpty() ? 0 : 1);
    const QString header = "hdr/" + module.headerBaseName + ".h";
    // For a refused value the directory may be missing altogether; filesBelow() gives an empty
    // list for that too.
    QCOMPARE(filesBelow(work.filePath("hdr")),
             err.isEmpty() ? QStringList{module.headerBaseName + ".h"} : QStringList());
    if (err.isEmpty()) {
        QCOMPARE(run.out, header + '\n');
        // What was written reads back to the same catalogue.
        OxErrHeaderFileParser reader;
        QString problem;
        // The parser of the library reads the header, so the tool is not checked against itself.
        QVERIFY2(reader.parseHeaderFile(work.filePath(header), problem), qPrintable(problem));
        QCOMPARE(problem, QString());
        const OxErrModule& back = OxErrParserAccess::module(reader);
        QCOMPARE(back.moduleName, module.moduleName);
        // Compares the entry as a whole, for the rows that change its symbol or its text; the
        // module name is compared on its own above.
        QCOMPARE(back.subModules.value(0x400).errorCodes.value(1), first);
    }
}

// dump --json writes as it goes, and what it writes is what QJsonDocument
// writes for the same document, byte for byte: strings of every kind of
// character, null and empty values, several files and none.
void TestOxErrTool::dumpJsonAsQtWritesIt_data()
{
    QTest::addColumn<QStringList>("files");

    QTest::newRow("example catalogues")
        << QStringList{"0x00300000.err", "0x00400000.err", "0x05000000.err"};
    QTest::newRow("null and empty values") << QStringList{"nulls.err"};
    QTest::newRow("control characters") << QStringList{"controls.err", "recoded.err"};
    // The catalogue with all ASCII characters, surrogates and noncharacters from initTestCase().
    QTest::newRow("characters JSON escapes") << QStringList{"characters.err"};
    QTest::newRow("a header") << QStringList{"axis_errors.h"};
    // No input can be read, yet the output has to be a document: an empty array.
    QTest::newRow("no file read") << QStringList{"missing.err"};
}

void TestOxErrTool::dumpJsonAsQtWritesIt()
{
    QFETCH(QStringList, files);

    QTemporaryDir work;
    QVERIFY(work.isValid());
    for (const QString& file : files) {
        // missing.err is no fixture; it is not copied, and the tool then does not find it.
        if (!fixturePath(file).isNull())
            QVERIFY(QFile::copy(fixturePath(file), work.filePath(file)));
    }
    QProcess process;
    process.setWorkingDirectory(work.path());
    process.start(QStringLiteral(OXERR_TOOL_PATH), QStringList{"dump", "--json"} + files);
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    const QByteArray out = process.readAllStandardOutput();
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(out, &error);
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
    // Parses the output and writes it again with Qt. Equality requires Qt's indentation, its
    // escapes and its order of members, which QJsonObject sorts by name.
    QCOMPARE(out, document.toJson(QJsonDocument::Indented));
    // One element for each file. The comparison above alone would also accept a document in which
    // a file is missing.
    QCOMPARE(document.array().size(), files.contains("missing.err") ? 0 : files.size());
}

// A file that cannot be written is reported against itself, with the
// system's reason. A file-size limit of 0 makes every write fail.
void TestOxErrTool::largeRegularHeader_data()
{
    QTest::addColumn<QString>("command");

    QTest::newRow("check") << QStringLiteral("check");
    QTest::newRow("compile") << QStringLiteral("compile");
    QTest::newRow("dump") << QStringLiteral("dump");
}

// A regular header beyond 256 MiB is refused as a stream of that size is,
// before any of it is parsed; the file is sparse, a marker line and holes.
void TestOxErrTool::largeRegularHeader()
{
    QFETCH(QString, command);

    QTemporaryDir work;
    QVERIFY(work.isValid());
    QFile big(work.filePath(QStringLiteral("big.h")));
    QVERIFY(big.open(QIODevice::WriteOnly));
    big.write("//**ModuleCode:0x00300000\n");
    // 256 << 20 is 268435456, and one byte more is beyond the limit. Extending the file leaves a
    // hole on file systems that support it, so the test does not write 256 MiB.
    QVERIFY(big.resize((qint64(256) << 20) + 1));
    big.close();
    const Run run = runTool(work.path(), {command, QStringLiteral("big.h")});
    QCOMPARE(run.status, 1);
    // The beginning only: check and compile add a summary line, dump does not.
    QVERIFY2(run.err.startsWith(QLatin1String("big.h: error: the input is larger than 256 MiB, far "
                                              "beyond any header; nothing of it is read\n")),
             qPrintable(run.err));
    // compile must not leave a catalogue, although the first line would have given a valid module
    // code.
    QCOMPARE(filesBelow(work.path()), QStringList{QStringLiteral("big.h")});
}

void TestOxErrTool::compileWriteFailure()
{
#ifndef Q_OS_UNIX
    QSKIP("Windows has no file-size limit (ulimit -f) to make every write fail");
#else
    QTemporaryDir work;
    QVERIFY(work.isValid());
    QVERIFY(QFile::copy(fixturePath(QStringLiteral("axis_errors.h")),
                        work.filePath(QStringLiteral("axis_errors.h"))));
    QProcess process;
    process.setWorkingDirectory(work.path());
    // The limit and the ignored signal are handed on through exec. Without the trap the system
    // would end the tool by XFSZ at its first write, and no message could come. The argument after
    // the script is $0, the path of the tool.
    process.start(QStringLiteral("/bin/sh"),
                  {"-c", "ulimit -f 0; trap '' XFSZ; exec \"$0\" compile -o out axis_errors.h",
                   QStringLiteral(OXERR_TOOL_PATH)});
    QVERIFY(process.waitForFinished(60000));
    const QString err = OxErrTest::programText(process.readAllStandardError());
    QCOMPARE(process.exitCode(), 1);
    // The reason is the system's text for EFBIG, the error a write gets at the limit, so the row
    // does not depend on its wording.
    QCOMPARE(err, QStringLiteral("out/0x00300000.err: error: Failed to write file "
                                 "'0x00300000.err'! (out/0x00300000.err: %1)\n"
                                 "oxerr compile: 0 headers compiled, 1 failed (1 error)\n")
                      .arg(qt_error_string(EFBIG)));
    // Neither an empty nor a partly written catalogue may stay behind.
    QCOMPARE(filesBelow(work.filePath(QStringLiteral("out"))), QStringList());
#endif
}

// On headers made of random marker, define and other lines, every kind of
// parser message is reached, and check tells the parser's last message of
// each header as an error at a line, in its own words.
void TestOxErrTool::linterFollowsParser()
{
    // The second entry is the code that does not convert. The loop below knows it by its index 1
    // and replaces it by the entry at 0, so these two must stay in front.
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
    // A fixed seed: every run makes the same headers, and a failure can be repeated.
    QRandomGenerator random(20261222);
    QStringList headers;
    for (int i = 0; i < 300; ++i) {
        const QString name = QStringLiteral("random%1.h").arg(i);
        QFile file(work.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The upper bound is exclusive, so a header has 1 to 39 lines.
        const int lines = random.bounded(1, 40);
        for (int line = 0; line < lines; ++line) {
            // The unconvertible module code ends the reading: keep it rare.
            int pick = random.bounded(pool.size());
            // Three out of four picks of the bad code become the valid one at index 0.
            if (pick == 1 && random.bounded(4) != 0)
                pick = 0;
            file.write(pool.at(pick).toUtf8() + '\n');
        }
        headers << name;
    }
    // One run for all headers; reportedFor() separates the findings by file name later. The limit
    // of 0 keeps findings from being left out.
    const Run run = runTool(work.path(), QStringList{"check", "--max-errors", "0"} + headers);
    QCOMPARE(run.status, 1);

    // Each kind of parser message, and how check words it.
    const struct
    {
        // A piece of the message that the library's parser gives.
        const char* parser;
        // What the text of check's finding must contain for the same fault.
        const char* tool;
    } kinds[] = {{"couldn't convert", "is no valid define"},
                 {"sub module text is missing", "has no '//**Name:' line"},
                 {"error text is missing", "has no '//**Text:' line"},
                 {"not defined before Errorcodes", "names no sub-module"}};
    int reached[4] = {};
    for (const QString& header : headers) {
        OxErrHeaderFileParser parser;
        QString message;
        // The return value is not used: what counts is the message, which is empty when the parser
        // has nothing to say.
        parser.parseHeaderFile(work.filePath(header), message);
        const QList<Reported> reported = reportedFor(header, run.err);
        // A finding without a line is allowed only when it concerns the whole file. All others
        // have to lead the reader to a place.
        for (const Reported& r : reported)
            QVERIFY2(r.line > 0 || r.text.startsWith(QLatin1String("no module code")) ||
                         r.text.startsWith(QLatin1String("the file has no '//**' marker")),
                     qPrintable(header + QLatin1String(": ") + r.text));
        if (message.isEmpty())
            continue;
        int kind = 0;
        // Ends at 4 if no text fits. The next check then fails with the message, so a new kind of
        // parser message does not go unnoticed.
        while (kind < 4 && !message.contains(QLatin1String(kinds[kind].parser)))
            ++kind;
        QVERIFY2(kind < 4, qPrintable(message));
        ++reached[kind];
        // The parser keeps its last message: check tells it at its line.
        const bool told = std::any_of(reported.begin(), reported.end(), [&](const Reported& r) {
            // Any error of the fitting kind at some line will do; which line is the right one is
            // tested by the rows of headerFindings_data().
            return r.line > 0 && r.severity == QLatin1String("error") &&
                   r.text.contains(QLatin1String(kinds[kind].tool));
        });
        QVERIFY2(told, qPrintable(header + QLatin1String(": ") + message));
    }
    // A kind that none of the random headers reaches would make the comparison above say nothing
    // about it. Changes to the pool or the seed have to keep all four.
    for (int kind = 0; kind < 4; ++kind)
        QVERIFY2(reached[kind] > 0, kinds[kind].parser);
}

// The files the tool writes are the same bytes on every system: golden/ holds
// the catalogue and the header that the Linux build wrote from
// examples/axis_errors.h. The catalogue carries the version text of the
// library that wrote it (with its build's date and time), which is put in
// before the comparison; the header is decompiled at a fixed SOURCE_DATE_EPOCH.
void TestOxErrTool::writtenFilesAreTheSameOnEverySystem()
{
    QTemporaryDir work;
    QVERIFY(work.isValid());
    const Run compiled =
        runTool(work.path(), {"compile", "-q", "-o", "out",
                              QStringLiteral(OXERR_EXAMPLES_DIR "/axis_errors.h")});
    // Checked first, since a failed compile would otherwise show up only as a difference of bytes.
    QCOMPARE(compiled.status, 0);
    QByteArray expected = bytesOf(QStringLiteral(OXERR_TOOL_FIXTURES "/golden/0x00300000.err"));
    // The text's length differs between builds ("Jan 4" against "Dec 26"), so
    // the golden file's length field and text both give way to this build's.
    const int at = expected.indexOf("@(#)");
    // Four bytes in front of the text hold its length, so there must be room for them. The check
    // covers -1 as well, when the text is not found.
    QVERIFY(at >= 4);
    // A 32-bit number with the highest byte first, counting the bytes of the text behind it.
    const quint32 goldenLength = qFromBigEndian<quint32>(expected.constData() + at - 4);
    // The length must fit in what is left of the file before it is used to cut and replace.
    QVERIFY(quint32(expected.size() - at) >= goldenLength);
    // The last six bytes of the text are known. Finding them where the length says they are shows
    // that the field was read at the right place.
    QCOMPARE(expected.mid(at + int(goldenLength) - 6, 6), QByteArray("\noxerr"));
    const QByteArray version(oxVerGetVersion());
    char length[4];
    qToBigEndian<quint32>(quint32(version.size()), length);
    // Exchanges the length field and the text together: 4 + goldenLength bytes go, and the new
    // field and text come in. If this build's text is one byte longer, all that follows moves by
    // one, as it does in the file just compiled.
    expected.replace(at - 4, 4 + int(goldenLength), QByteArray(length, 4) + version);
    const QByteArray written = bytesOf(work.filePath(QStringLiteral("out/0x00300000.err")));
    // Hexadecimal with blanks, so that a failure shows readable bytes of a binary file.
    QCOMPARE(written.toHex(' '), expected.toHex(' '));

    // The catalogue just written is the input, so the header depends on both steps. The fixed time
    // makes its date line the same as in the golden file.
    const Run decompiled = runTool(work.path(), {"decompile", "-o", "header", "out/0x00300000.err"},
                                   {"SOURCE_DATE_EPOCH=1700000000"});
    QCOMPARE(decompiled.status, 0);
    QCOMPARE(bytesOf(work.filePath(QStringLiteral("header/axis_errors.h"))),
             bytesOf(QStringLiteral(OXERR_TOOL_FIXTURES "/golden/axis_errors.h")));
}

// Makes a main() with a QCoreApplication, so no display is needed. The moc output is included
// below because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestOxErrTool)
#include "tst_oxerrtool.moc"
