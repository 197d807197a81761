// The header writer: the exact layout of a regenerated header, its guard,
// what reads back from it, and the two refusals (a value with a line break,
// a write that does not complete).

#include "header/oxerrheaderwriter.h"
#include "header/oxerrparseraccess.h"
#include "oxerrmoduledifference.h"
#include "oxerrtestfiles.h"
#include "utility/oxerrcontainerfile.h"

#include <oxerr/oxerrheaderfileparser.h>

#include <QtCore/QDataStream>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTextCodec>
#include <QtCore/QTextStream>
#include <QtTest/QtTest>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

// Test columns and QFETCH carry their values through QVariant, so OxErrModule needs this
// declaration before a table can hold a whole module. Most tables below pair a module, built by
// hand or parsed from an example, with the bytes, messages or module expected from it. The pure
// layout tests write to memory at a fixed clock time. The others go through OxErrHeaderFileParser
// and real files in a temporary directory.
Q_DECLARE_METATYPE(OxErrModule)

namespace {

// A header is written in the locale's encoding (UTF-8 on Linux, the ANSI
// code page on Windows), the one the parser reads it in.
QByteArray inLocaleEncoding(const char* utf8)
{
    // The UTF-8 literal is decoded first and then encoded again, so the expected bytes follow the
    // platform. For example, C3 A4 stays as it is under UTF-8 but becomes the single byte E4 under
    // Windows-1252.
    return QTextCodec::codecForLocale()->fromUnicode(QString::fromUtf8(utf8));
}

// The clock is fixed so that the guard can stand as literal text in the expected headers. Day and
// month differ, so swapping them would turn 02_03_2021 into 03_02_2021 and fail the comparison.
const QDate exampleDate(2021, 3, 2);
const QTime exampleTime(9, 41);

// QVERIFY contains a plain return and cannot be used in a function that returns a value, so a
// parse problem is only a warning here. The caller still gets whatever the parser holds, and the
// row that uses it then fails on its comparison. The module is returned by value because the
// parser ends with this function.
OxErrModule parsed(const QString& path)
{
    OxErrHeaderFileParser parser;
    QString message;
    if (!parser.parseHeaderFile(path, message) || !message.isEmpty())
        qWarning("parsing %s: %s", qPrintable(path), qPrintable(message));
    return OxErrParserAccess::module(parser);
}

// The header write() produces for the module at 09:41 on 2 March 2021.
QByteArray written(const OxErrModule& module)
{
    QByteArray bytes;
    QTextStream out(&bytes, QIODevice::WriteOnly);
    OxErrHeaderWriter::write(
        out, module, OxErrHeaderWriter::guardName(module.headerBaseName, exampleDate, exampleTime));
    // QTextStream keeps text in its own buffer. Without the flush, bytes could be returned before
    // the text has reached it.
    out.flush();
    return bytes;
}

// The code stored here is independent of the key the caller inserts the record under. Tests must
// keep the two in step themselves, for example key 0xFFFFFFFF with code -1.
OxErrSubModule subModule(const char* name, const char* symbol, int code)
{
    OxErrSubModule result;
    result.name = QString::fromUtf8(name);
    result.symbol = QString::fromUtf8(symbol);
    result.code = code;
    return result;
}

// The constructor takes only symbol and text, so the code is set afterwards. As with subModule(),
// the caller chooses the map key separately.
OxErrSymbolText entry(const char* symbol, const char* text, int code)
{
    OxErrSymbolText result(QString::fromUtf8(symbol), QString::fromUtf8(text));
    result.code = code;
    return result;
}

// A module written by hand: base name "m", module code 0x00500000, keys
// "Name", "file", "context".
OxErrModule smallModule()
{
    OxErrModule module;
    module.headerBaseName = QStringLiteral("m");
    module.moduleCode = 0x500000;
    module.moduleName = QStringLiteral("Name");
    module.textFile = QStringLiteral("file");
    module.textContext = QStringLiteral("context");
    return module;
}

// Ends before the ModuleCode line because that line varies between rows. A row is put together as
// smallPreamble, its own ModuleCode line, smallKeys, the blocks and smallEnd.
const char* const smallPreamble = "#if !defined(RECREATED_HEADER_m_at__09_41__Date_02_03_2021)\n"
                                  "#define RECREATED_HEADER_m_at__09_41__Date_02_03_2021\n"
                                  "\n"
                                  "///////////////////////////////////////////////////////////"
                                  "////////////////////\n"
                                  "// original Filename: m\n";
// Already ends with the blank line and the rule that introduce the sub-module block, so rows using
// it must not add a separator before ErrBeginSubModules.
const char* const smallKeys = "//**ModuleName:Name\n"
                              "//**TextFile:file\n"
                              "//**TextContext:context\n"
                              "\n"
                              "///////////////////////////////////////////////////////////"
                              "////////////////////\n";
// Stands before each block, but not before the closing #endif, which follows the last block
// directly.
const char* const separator = "\n"
                              "///////////////////////////////////////////////////////////"
                              "////////////////////\n";
// The empty line at the end is part of the format. Split at LF, such a header ends in three
// pieces: the #endif line and two empty ones.
const char* const smallEnd = "#endif // RECREATED_HEADER_m_at__09_41__Date_02_03_2021\n\n";

// The example of the header format, as regenerated at 09:41 on 2 March 2021.
const char* const axisHeader =
    R"(#if !defined(RECREATED_HEADER_axis_errors_at__09_41__Date_02_03_2021)
#define RECREATED_HEADER_axis_errors_at__09_41__Date_02_03_2021

///////////////////////////////////////////////////////////////////////////////
// original Filename: axis_errors
//**ModuleCode:0x00300000
//**ModuleName:Axis control
//**TextFile:axis_errors
//**TextContext:axis

///////////////////////////////////////////////////////////////////////////////
//**ErrBeginSubModules
//**Name:global_SubModule
#define GLOBAL_SUBMODULE 0x00000000
//**Name:Drive interface
#define AXIS_SUB_DRIVE 0x00000400
//**Name:Limit switches
#define AXIS_SUB_LIMITS 0x00000800
//**ErrEndSubModules

///////////////////////////////////////////////////////////////////////////////
//**ErrBeginGlobalErrorCodes
//**Text:Axis module not initialised
#define AXIS_ERR_NOT_INITIALISED 0x00000001
//**ErrEndErrorCodes

///////////////////////////////////////////////////////////////////////////////
//**ErrBeginErrorCodes:AXIS_SUB_DRIVE
//**Text:Drive not ready
#define AXIS_ERR_DRIVE_NOT_READY 0x00000001
//**Text:Drive overtemperature
#define AXIS_ERR_DRIVE_HOT 0x00000002
//**ErrEndErrorCodes

///////////////////////////////////////////////////////////////////////////////
//**ErrBeginErrorCodes:AXIS_SUB_LIMITS
//**ErrEndErrorCodes
#endif // RECREATED_HEADER_axis_errors_at__09_41__Date_02_03_2021

)";

// Reads what is left on the device once the container has been opened, so two compiled files are
// compared by content and not by their raw file bytes. A file that cannot be opened gives a
// 12-byte marker, which the caller's size check rejects; otherwise two failed opens would compare
// equal.
QByteArray payload(const QString& compiledFile)
{
    OxErrContainerFile file(compiledFile);
    if (!file.openForReading())
        return QByteArray("<not opened>");
    QByteArray bytes = file.dataStream().device()->readAll();
    file.close();
    return bytes;
}

} // namespace

// Qt Test runs each private slot as a test and takes the rows for a slot from the one with the
// same name plus _data. The class has no fields, so no test depends on what another left behind.
class TestHeaderWriter : public QObject
{
    Q_OBJECT

private slots:
    void guardName_data();
    void guardName();
    void layout_data();
    void layout();
    void readBack_data();
    void readBack();
    void roundTripHeader_data();
    void roundTripHeader();
    void roundTripCompiled_data();
    void roundTripCompiled();
    void saveHeaderFileWritesTheLayout();
    void refusesLineBreaks_data();
    void refusesLineBreaks();
    void openFailure();
    void writeFailureKeepsTheOldHeader();
};

// The guard is built from the base name, hour and minute, then day, month and four-digit year.
// Seconds are dropped, so 23:05:59 gives 23_05. The row with a%2.b%3 would fail if the parts were
// filled in by chained arg() calls, since a later call would replace the markers that came in with
// the name.
void TestHeaderWriter::guardName_data()
{
    QTest::addColumn<QString>("baseName");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("guard");

    QTest::newRow("example") << QStringLiteral("axis_errors") << exampleDate << exampleTime
                             << QStringLiteral(
                                    "RECREATED_HEADER_axis_errors_at__09_41__Date_02_03_2021");
    QTest::newRow("empty base name, 24-hour clock")
        << QString() << QDate(1999, 12, 31) << QTime(23, 5, 59)
        << QStringLiteral("RECREATED_HEADER__at__23_05__Date_31_12_1999");
    // Every part is padded with zeros, and midnight is 00_00, not 12 or 24.
    QTest::newRow("midnight") << QStringLiteral("x") << QDate(2024, 1, 1) << QTime(0, 0)
                              << QStringLiteral("RECREATED_HEADER_x_at__00_00__Date_01_01_2024");
    // Characters of the base name are kept, placeholders among them.
    QTest::newRow("base name with placeholders and dots")
        << QStringLiteral("a%2.b%3") << exampleDate << exampleTime
        << QStringLiteral("RECREATED_HEADER_a%2.b%3_at__09_41__Date_02_03_2021");
}

void TestHeaderWriter::guardName()
{
    QFETCH(QString, baseName);
    QFETCH(QDate, date);
    QFETCH(QTime, time);
    QFETCH(QString, guard);
    QCOMPARE(OxErrHeaderWriter::guardName(baseName, date, time), guard);
}

// Each row gives a module and the complete header expected for it, byte for byte. The first module
// comes from the parser, the others are set up in code to reach states the example does not have.
void TestHeaderWriter::layout_data()
{
    QTest::addColumn<OxErrModule>("module");
    QTest::addColumn<QByteArray>("header");

    QTest::newRow("example of the header format")
        << parsed(OxErrTest::examplePath("axis_errors.h")) << QByteArray(axisHeader);

    // A default module still gets every key line with an empty value, a zero module code and an
    // empty sub-module block. There is no error code block, because those are written per
    // sub-module.
    QTest::newRow("fresh converter")
        << OxErrModule()
        << QByteArray("#if !defined(RECREATED_HEADER__at__09_41__Date_02_03_2021)\n"
                      "#define RECREATED_HEADER__at__09_41__Date_02_03_2021\n") +
               separator +
               "// original Filename: \n"
               "//**ModuleCode:0x00000000\n"
               "//**ModuleName:\n"
               "//**TextFile:\n"
               "//**TextContext:\n" +
               separator +
               "//**ErrBeginSubModules\n"
               "//**ErrEndSubModules\n"
               "#endif // RECREATED_HEADER__at__09_41__Date_02_03_2021\n\n";

    // A sub-module without errors still gets its own ErrBeginErrorCodes block, with nothing
    // between the begin and end lines.
    OxErrModule noCodes = smallModule();
    noCodes.subModules.insert(0x400, subModule("Drive", "SUB_DRIVE", 0x400));
    QTest::newRow("sub-module without error codes")
        << noCodes
        << QByteArray(smallPreamble) + "//**ModuleCode:0x00500000\n" + smallKeys +
               "//**ErrBeginSubModules\n"
               "//**Name:Drive\n"
               "#define SUB_DRIVE 0x00000400\n"
               "//**ErrEndSubModules\n" +
               separator +
               "//**ErrBeginErrorCodes:SUB_DRIVE\n"
               "//**ErrEndErrorCodes\n" +
               smallEnd;

    // Keys order the output as unsigned numbers; the written numbers are the
    // records' own codes, negative ones as their two's complement.
    OxErrModule negative = smallModule();
    negative.moduleCode = -1;
    OxErrSubModule noCode = subModule("No code", "SUB_NONE", -1);
    // The larger key is inserted first on purpose. As unsigned keys, 2 comes before 0x80000001, so
    // ERR_WARN is expected ahead of ERR_FAULT; a signed comparison would see a negative number and
    // reverse them.
    noCode.errorCodes.insert(0x80000001u, entry("ERR_FAULT", "Fault", int(0x80000001u)));
    noCode.errorCodes.insert(2, entry("ERR_WARN", "Warning", 2));
    // The same check one level up: 0xFFFFFFFF goes in before 0x800 but must come out after it,
    // both in the sub-module list and in the order of the error code blocks.
    negative.subModules.insert(0xFFFFFFFFu, noCode);
    negative.subModules.insert(0x800, subModule("Other", "SUB_OTHER", 0x800));
    QTest::newRow("negative module code, sub-module under 0xFFFFFFFF")
        << negative
        << QByteArray(smallPreamble) + "//**ModuleCode:0xFFFFFFFF\n" + smallKeys +
               "//**ErrBeginSubModules\n"
               "//**Name:Other\n"
               "#define SUB_OTHER 0x00000800\n"
               "//**Name:No code\n"
               "#define SUB_NONE 0xFFFFFFFF\n"
               "//**ErrEndSubModules\n" +
               separator +
               "//**ErrBeginErrorCodes:SUB_OTHER\n"
               "//**ErrEndErrorCodes\n" +
               separator +
               "//**ErrBeginErrorCodes:SUB_NONE\n"
               "//**Text:Warning\n"
               "#define ERR_WARN 0x00000002\n"
               "//**Text:Fault\n"
               "#define ERR_FAULT 0x80000001\n"
               "//**ErrEndErrorCodes\n" +
               smallEnd;

    // A sub-module with code 0 keeps its own name and symbol in the sub-module list, but its
    // errors go under ErrBeginGlobalErrorCodes, which names no symbol. The reading side of this is
    // covered in readBack_data().
    OxErrModule codeZero = smallModule();
    OxErrSubModule ownZero = subModule("Own zero", "SUB_ZERO", 0);
    ownZero.errorCodes.insert(5, entry("ERR_FIVE", "Five", 5));
    codeZero.subModules.insert(0, ownZero);
    QTest::newRow("code-0 sub-module from a sub-module block")
        << codeZero
        << QByteArray(smallPreamble) + "//**ModuleCode:0x00500000\n" + smallKeys +
               "//**ErrBeginSubModules\n"
               "//**Name:Own zero\n"
               "#define SUB_ZERO 0x00000000\n"
               "//**ErrEndSubModules\n" +
               separator +
               "//**ErrBeginGlobalErrorCodes\n"
               "//**Text:Five\n"
               "#define ERR_FIVE 0x00000005\n"
               "//**ErrEndErrorCodes\n" +
               smallEnd;

    // Values are written as stored: blanks kept, empty values empty, nothing
    // escaped.
    OxErrModule asStored = smallModule();
    asStored.moduleName = QStringLiteral(" Blank first");
    asStored.textFile = QString();
    asStored.textContext = QStringLiteral("\"quoted\" \\ %1 */ \u00e4");
    OxErrSubModule empty = subModule("", "SUB_EMPTY", 0x400);
    // An empty text still produces its Text line and the #define below it. The reader does not
    // accept such an entry, as the last row of readBack_data() shows.
    empty.errorCodes.insert(1, entry("ERR_EMPTY", "", 1));
    asStored.subModules.insert(0x400, empty);
    QTest::newRow("values as stored") << asStored
                                      << QByteArray(smallPreamble) +
                                             "//**ModuleCode:0x00500000\n"
                                             "//**ModuleName: Blank first\n"
                                             "//**TextFile:\n"
                                             "//**TextContext:\"quoted\" \\ %1 */ " +
                                             inLocaleEncoding("\xc3\xa4") + "\n" + separator +
                                             "//**ErrBeginSubModules\n"
                                             "//**Name:\n"
                                             "#define SUB_EMPTY 0x00000400\n"
                                             "//**ErrEndSubModules\n" +
                                             separator +
                                             "//**ErrBeginErrorCodes:SUB_EMPTY\n"
                                             "//**Text:\n"
                                             "#define ERR_EMPTY 0x00000001\n"
                                             "//**ErrEndErrorCodes\n" +
                                             smallEnd;
}

void TestHeaderWriter::layout()
{
    QFETCH(OxErrModule, module);
    QFETCH(QByteArray, header);
    const QByteArray bytes = written(module);
    // Line by line first, so that a difference names its line.
    QCOMPARE(bytes.split('\n'), header.split('\n'));
    QCOMPARE(bytes, header);
}

// These rows record where reading back does not give the written module. Result and message are
// independent: the parser can return true and still leave a message, or return false with an empty
// one.
void TestHeaderWriter::readBack_data()
{
    QTest::addColumn<OxErrModule>("module");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("message"); // %1: the written file
    QTest::addColumn<OxErrModule>("expected");

    OxErrModule blank = smallModule();
    blank.moduleName = QStringLiteral(" Blank first");
    QTest::newRow("module name beginning with a blank") << blank << true << QString() << blank;

    OxErrModule negative = smallModule();
    // The code is written as 0x80000000 and the reader gives up there. ModuleCode is the first key
    // line, so the names, the text keys and sub-module 0x400 after it are not read, and only the
    // base name is left in the expected module.
    negative.moduleCode = int(0x80000000u);
    negative.subModules.insert(0x400, subModule("Drive", "SUB_DRIVE", 0x400));
    OxErrModule stopped = smallModule();
    stopped.moduleCode = 0;
    stopped.moduleName = QString();
    stopped.textFile = QString();
    stopped.textContext = QString();
    QTest::newRow("negative module code stops the reader")
        << negative << false << QString() << stopped;

    // The sub-module itself comes back under 0xFFFFFFFF with code -1, but its error block is
    // reported and ERR_ONE is lost, although the parser returns true.
    OxErrModule noCode = smallModule();
    OxErrSubModule none = subModule("No code", "SUB_NONE", -1);
    none.errorCodes.insert(1, entry("ERR_ONE", "One", 1));
    noCode.subModules.insert(0xFFFFFFFFu, none);
    OxErrModule noCodeBack = smallModule();
    noCodeBack.subModules.insert(0xFFFFFFFFu, subModule("No code", "SUB_NONE", -1));
    QTest::newRow("sub-module under 0xFFFFFFFF")
        << noCode << true
        << QStringLiteral(
               "File: %1, Submodule Symbol SUB_NONE not defined before Errorcodes were defined!")
        << noCodeBack;

    // Code 0 does not survive as its own sub-module: "Own zero" and SUB_ZERO come back as
    // global_SubModule and GLOBAL_SUBMODULE. Error 5 is kept.
    OxErrModule codeZero = smallModule();
    OxErrSubModule ownZero = subModule("Own zero", "SUB_ZERO", 0);
    ownZero.errorCodes.insert(5, entry("ERR_FIVE", "Five", 5));
    codeZero.subModules.insert(0, ownZero);
    OxErrModule global = smallModule();
    OxErrSubModule globalSub = subModule("global_SubModule", "GLOBAL_SUBMODULE", 0);
    globalSub.errorCodes.insert(5, entry("ERR_FIVE", "Five", 5));
    global.subModules.insert(0, globalSub);
    QTest::newRow("code-0 sub-module becomes the global one")
        << codeZero << true << QString() << global;

    // The entry without a text is dropped with a message, while its sub-module is kept and the
    // parser still returns true.
    OxErrModule emptyText = smallModule();
    OxErrSubModule drive = subModule("Drive", "SUB_DRIVE", 0x400);
    drive.errorCodes.insert(1, entry("ERR_EMPTY", "", 1));
    emptyText.subModules.insert(0x400, drive);
    OxErrModule emptyTextBack = smallModule();
    emptyTextBack.subModules.insert(0x400, subModule("Drive", "SUB_DRIVE", 0x400));
    QTest::newRow("error code with an empty text")
        << emptyText << true << QStringLiteral("File: %1, error text is missing for ERR_EMPTY")
        << emptyTextBack;
}

void TestHeaderWriter::readBack()
{
    QFETCH(OxErrModule, module);
    QFETCH(bool, result);
    QFETCH(QString, message);
    QFETCH(OxErrModule, expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The base name read back follows the file name, so the file must be m.h to match the "m" of
    // smallModule().
    const QString path = dir.filePath(QStringLiteral("m.h"));
    QVERIFY(OxErrTest::writeFile(path, written(module)));

    OxErrHeaderFileParser parser;
    QString errorMessage;
    QCOMPARE(parser.parseHeaderFile(path, errorMessage), result);
    // A null message means that none is expected. It skips arg(), which would print a warning for
    // a string without a %1 marker.
    QCOMPARE(errorMessage, message.isNull() ? QString() : message.arg(path));
    // moduleDifference() gives an empty string for equal modules, so a failure prints what differs
    // instead of just reporting a mismatch.
    QCOMPARE(OxErrTest::moduleDifference(expected, OxErrParserAccess::module(parser)), QString());
}

// The rows come from the examples directory at run time, so a header added there is tested without
// a change here.
void TestHeaderWriter::roundTripHeader_data()
{
    QTest::addColumn<QString>("header");
    for (const QString& name :
         QDir(QStringLiteral(OXERR_EXAMPLES_DIR)).entryList({QStringLiteral("*.h")}))
        QTest::newRow(qPrintable(name)) << OxErrTest::examplePath(qPrintable(name));
}

// Parses an example, saves it and parses the result with a second parser, so nothing held by the
// first can hide a loss. The message is checked after each step, because a true result alone does
// not rule out a reported problem.
void TestHeaderWriter::roundTripHeader()
{
    QFETCH(QString, header);
    OxErrHeaderFileParser original;
    QString message;
    QVERIFY(original.parseHeaderFile(header, message));
    QCOMPARE(message, QString());

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Same file name, so the header base name reads back equal too.
    const QString path = dir.filePath(QFileInfo(header).fileName());
    QVERIFY(original.saveHeaderFile(path, message));
    QCOMPARE(message, QString());

    OxErrHeaderFileParser reread;
    QVERIFY(reread.parseHeaderFile(path, message));
    QCOMPARE(message, QString());
    QCOMPARE(OxErrTest::moduleDifference(OxErrParserAccess::module(original),
                                         OxErrParserAccess::module(reread)),
             QString());
}

// Uses the same example headers, so the column is again named "header", the name QFETCH looks up
// in the test.
void TestHeaderWriter::roundTripCompiled_data()
{
    roundTripHeader_data();
}

// Goes from header to compiled file, back to a header and to a compiled file again, with a new
// parser for each step. Nothing can pass from one step to the next except through the files.
void TestHeaderWriter::roundTripCompiled()
{
    QFETCH(QString, header);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString message;

    OxErrHeaderFileParser compiler;
    // There is no parseHeaderFile() call in this test. outputFileBaseName() is the only call given
    // the input path, so it has to come before saveBinaryFile(); the two later steps keep the same
    // order.
    const QString first =
        dir.filePath(compiler.outputFileBaseName(header) + QStringLiteral(".err"));
    QVERIFY(compiler.saveBinaryFile(first, message));

    // compiled file -> header -> compiled file
    OxErrHeaderFileParser regenerator;
    const QString headerName = regenerator.outputFileBaseName(first) + QStringLiteral(".h");
    // The regenerated header must get the name of the original, which shows that the base name
    // survived in the compiled file.
    QCOMPARE(headerName, QFileInfo(header).fileName());
    QVERIFY(regenerator.saveHeaderFile(dir.filePath(headerName), message));

    OxErrHeaderFileParser recompiler;
    QString second = recompiler.outputFileBaseName(dir.filePath(headerName));
    QCOMPARE(second + QStringLiteral(".err"), QFileInfo(first).fileName());
    // The suggested name equals that of the first compiled file, as just checked. Saving under it
    // would overwrite that file and the last comparison would compare it with itself, so another
    // name is used.
    second = dir.filePath(QStringLiteral("again.err"));
    QVERIFY(recompiler.saveBinaryFile(second, message));
    QCOMPARE(message, QString());

    const QByteArray before = payload(first);
    // Keeps the comparison from passing on nothing: two empty payloads or two "<not opened>"
    // markers would be equal as well.
    QVERIFY(before.size() > 100);
    QCOMPARE(payload(second), before);
}

// Saves through the parser, where the guard takes the current time. The guard is therefore checked
// by pattern, and all other lines are compared exactly with axisHeader.
void TestHeaderWriter::saveHeaderFileWritesTheLayout()
{
    OxErrHeaderFileParser parser;
    // The text set here must still be there after a successful parse and a successful save, so
    // callers cannot rely on either to clear an old message.
    QString message = QStringLiteral("left by the caller");
    QVERIFY(parser.parseHeaderFile(OxErrTest::examplePath("axis_errors.h"), message));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("regenerated.h"));
    QVERIFY(OxErrTest::writeFile(path, "an older header, longer than nothing\n"));
    QVERIFY(parser.saveHeaderFile(path, message));
    QCOMPARE(message, QStringLiteral("left by the caller"));

    QList<QByteArray> lines = OxErrTest::readFile(path).split('\n');
    QList<QByteArray> expected = QByteArray(axisHeader).split('\n');
    // Must come before the indexed accesses below. On a mismatch QCOMPARE leaves the test, so
    // lines[0] or lines[endif] is not reached with too short a list.
    QCOMPARE(lines.size(), expected.size());
    // The guard carries the clock; it is the same in all three lines.
    const int endif = lines.size() - 3;
    // Limits the hour to 00 to 23 and the minute to 00 to 59. Day and month are only checked for a
    // plausible first digit.
    const QRegularExpression guard(
        QStringLiteral("^RECREATED_HEADER_axis_errors_at__"
                       "([01][0-9]|2[0-3])_[0-5][0-9]__Date_[0-3][0-9]_[01][0-9]_[0-9]{4}$"));
    const QByteArray ifLine = lines[0];
    QVERIFY(ifLine.startsWith("#if !defined(") && ifLine.endsWith(")"));
    // The text "#if !defined(" is 13 characters long and the closing bracket adds one, so the name
    // starts at 13 and has size minus 14 characters.
    const QString name = QString::fromLatin1(ifLine.mid(13, ifLine.size() - 14));
    QVERIFY2(guard.match(name).hasMatch(), qPrintable(name));
    QCOMPARE(lines[1], "#define " + name.toLatin1());
    QCOMPARE(lines[endif], "#endif // " + name.toLatin1());
    // The guard lines have been checked above, so they are replaced by the expected ones and the
    // whole list can be compared in one step.
    for (const int guardLine : {0, 1, endif})
        lines[guardLine] = expected[guardLine];
    QCOMPARE(lines, expected);
}

// Each row puts a line break into one value of an otherwise valid module. The holder is the part
// of the message that says which value it was.
void TestHeaderWriter::refusesLineBreaks_data()
{
    QTest::addColumn<OxErrModule>("module");
    QTest::addColumn<QString>("holder");

    const OxErrModule axis = parsed(OxErrTest::examplePath("axis_errors.h"));
    OxErrModule m;

    m = axis;
    // The base name is also part of the guard, so a line break in it would split the #if, #define
    // and #endif lines as well as the Filename line.
    m.headerBaseName += QStringLiteral("\n#include \"evil.h\"");
    QTest::newRow("header base name") << m << QStringLiteral("the header base name");
    m = axis;
    // Written as stored, the text after the LF would become a line of its own and define
    // AXIS_SUB_DRIVE a second time.
    m.moduleName = QStringLiteral("Axis\n#define AXIS_SUB_DRIVE 0x0");
    QTest::newRow("ModuleName, LF") << m << QStringLiteral("the module key ModuleName");
    m = axis;
    m.textFile = QStringLiteral("axis\rerrors");
    QTest::newRow("TextFile, CR") << m << QStringLiteral("the module key TextFile");
    m = axis;
    m.textContext = QStringLiteral("axis\r\n");
    QTest::newRow("TextContext, CRLF") << m << QStringLiteral("the module key TextContext");
    m = axis;
    // The keys used from here on must exist in axis_errors.h. On a missing key, operator[] would
    // insert a default record and the row would test something else.
    m.subModules[0x400].name = QStringLiteral("Drive\ninterface");
    QTest::newRow("sub-module name")
        << m << QStringLiteral("the name of sub-module AXIS_SUB_DRIVE (0x00000400)");
    m = axis;
    // When the symbol is the value at fault, the message identifies the sub-module by its code
    // alone, so the message does not contain the line break itself.
    m.subModules[0x800].symbol = QStringLiteral("AXIS_SUB_LIMITS\r");
    QTest::newRow("sub-module symbol")
        << m << QStringLiteral("the symbol of sub-module 0x00000800");
    m = axis;
    // The error is named by code only, for the same reason, while its sub-module still appears
    // with symbol and code.
    m.subModules[0x400].errorCodes[2].symbol = QStringLiteral("\nAXIS_ERR_DRIVE_HOT");
    QTest::newRow("entry symbol")
        << m
        << QStringLiteral(
               "the symbol of error 0x00000002 in sub-module AXIS_SUB_DRIVE (0x00000400)");
    m = axis;
    m.subModules[0].errorCodes[1].text = QStringLiteral("not\ninitialised");
    QTest::newRow("entry text")
        << m
        << QStringLiteral("the text of error AXIS_ERR_NOT_INITIALISED (0x00000001) in sub-module "
                          "GLOBAL_SUBMODULE (0x00000000)");
}

void TestHeaderWriter::refusesLineBreaks()
{
    QFETCH(OxErrModule, module);
    QFETCH(QString, holder);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString existing = dir.filePath(QStringLiteral("existing.h"));
    const QString fresh = dir.filePath(QStringLiteral("fresh.h"));
    const QByteArray old("// the header that was there before\n");
    QVERIFY(OxErrTest::writeFile(existing, old));

    OxErrHeaderFileParser parser;
    // The module is put straight into the parser, since a value containing a line break could not
    // be obtained by parsing a header line by line.
    OxErrParserAccess::module(parser) = module;
    // Two targets are needed: an existing header must keep its content, and a path without a file
    // must stay without one.
    for (const QString& path : {existing, fresh}) {
        QString message;
        QVERIFY(!parser.saveHeaderFile(path, message));
        QCOMPARE(message, QStringLiteral("File: %1, %2 holds a line break (CR or LF); nothing "
                                         "was written")
                              .arg(path, holder));
    }
    QCOMPARE(OxErrTest::readFile(existing), old);
    // Hidden files are listed too, so a temporary file left behind under a dot name would also
    // fail the test.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("existing.h")});
}

void TestHeaderWriter::openFailure()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    OxErrHeaderFileParser parser;
    QString message;
    QVERIFY(parser.parseHeaderFile(OxErrTest::examplePath("axis_errors.h"), message));
    // Neither missing nor missing/sub exists, so the open itself fails. The last check makes sure
    // that saving did not create the directories on the way.
    const QString path = dir.filePath(QStringLiteral("missing/sub/axis_errors.h"));
    QVERIFY(!parser.saveHeaderFile(path, message));
    QCOMPARE(message, QStringLiteral("Failed to open file '%1' for writing!").arg(path));
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("missing"))));
}

// A disk that fills up while the header is written: a file-size limit in a
// forked child, which reports the result and the message through a pipe.
void TestHeaderWriter::writeFailureKeepsTheOldHeader()
{
#ifndef Q_OS_UNIX
    QSKIP("Windows has no file-size limit (setrlimit RLIMIT_FSIZE) to fill the disk with");
#else
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("axis_errors.h"));
    const QByteArray old("// the header that was there before\n");
    QVERIFY(OxErrTest::writeFile(path, old));
    OxErrHeaderFileParser parser;
    QString message;
    // Parsing is done before the fork, so the child inherits a loaded parser and only the save
    // runs under the size limit.
    QVERIFY(parser.parseHeaderFile(OxErrTest::examplePath("axis_errors.h"), message));

    int fds[2];
    QCOMPARE(::pipe(fds), 0);
    // The limit is set in a child because it applies to a whole process and a lowered hard limit
    // cannot normally be raised again. The parent stays unlimited and can save at the end.
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        ::close(fds[0]);
        // By default SIGXFSZ ends the process. Once it is ignored, a write beyond the limit fails
        // with an error, which saveHeaderFile() can report.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{200, 200}; // far less than the header's 1.2 KB
        // The child leaves through _exit() on every path, so no destructors run and its copy of
        // the QTemporaryDir does not delete the directory the parent still uses. Codes 3 and 4
        // tell a failed setup from a failed report.
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            ::_exit(3);
        QString childMessage;
        const bool saved = parser.saveHeaderFile(path, childMessage);
        // The first line is the result and the rest is the message, so the parent can check both
        // with one comparison. The size limit covers files, not the pipe.
        const QByteArray report = (saved ? "true\n" : "false\n") + childMessage.toUtf8();
        const bool sent =
            ::write(fds[1], report.constData(), size_t(report.size())) == ssize_t(report.size());
        ::_exit(sent ? 0 : 4);
    }
    ::close(fds[1]);
    // The parent closed its copy of the write end just before this. Otherwise read() would never
    // see the end of the data and the loop would hang after the child had exited.
    QByteArray report;
    char buffer[512];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, int(n));
    ::close(fds[0]);
    int status = 0;
    // Waits only after the pipe has been read to its end, so the child cannot be stuck writing.
    // The status then shows whether it exited by itself or was ended by a signal.
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);

    QCOMPARE(QString::fromUtf8(report),
             QStringLiteral("false\nFailed to write file '%1'!").arg(path));
    // The failed save must leave both the old content and the directory as they were, with no
    // partly written file beside the header.
    QCOMPARE(OxErrTest::readFile(path), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("axis_errors.h")});

    // Without the limit the same call replaces the old header.
    QVERIFY(parser.saveHeaderFile(path, message));
    QVERIFY(OxErrTest::readFile(path).startsWith("#if !defined(RECREATED_HEADER_axis_errors_at__"));
#endif
}

// Runs the tests with a QCoreApplication, so no display is needed. The .moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestHeaderWriter)
#include "tst_headerwriter.moc"
