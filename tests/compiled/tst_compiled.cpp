// Compiled catalogue files through the converter: the container checks and
// their messages, naming, the round trip from header to compiled file and
// back, and the two ways a file can fail: a write that does not reach the disk
// and a payload that does not decode.

#include "header/oxerrparseraccess.h"
#include "model/oxerrstream.h"
#include "oxerrmoduledifference.h"
#include "oxerrtestcontainer.h"
#include "oxerrtestfiles.h"

#include <oxerr/oxerrheaderfileparser.h>
#include <oxerr/oxerrversion.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#ifdef Q_OS_UNIX
#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

// The file type stated as bytes on purpose: these tests pin the format, so
// they do not take it from the code under test.
const int CatalogueType = 0x00455353;

using OxErrTest::examplePath;
using OxErrTest::readFile;
using OxErrTest::writeContainer;
using OxErrTest::writeFile;

// The payload bytes of a module as a compiled file holds them.
QByteArray payloadOf(const OxErrModule& module)
{
    // Qt pins neither the stream format nor the byte order to a file, so the version is set by
    // hand here. The byte order is left alone because a new QDataStream is big-endian, as the
    // container's payload is. With another version the expected bytes could drift from what a
    // compiled file holds.
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_4_8);
    stream << module;
    return bytes;
}

// Parsing is a side effect of asking for the base name: outputFileBaseName reads the header into
// the converter, its return value is dropped here, and the record is then taken out through the
// access class.
OxErrModule parsedModule(const QString& header)
{
    OxErrHeaderFileParser parser;
    parser.outputFileBaseName(header);
    return OxErrParserAccess::module(parser);
}

#ifdef Q_OS_UNIX
// Runs job in a forked child and hands back what it wrote to the pipe, and
// its exit status. The child leaves with _exit so that nothing of the
// parent's state is torn down twice.
struct ChildResult
{
    // Stays -1 when there was no pipe, no child, or a child ended by a signal. An exit status lies
    // between 0 and 255, so -1 cannot be mistaken for a job's own result.
    int exitCode = -1;
    QByteArray output;
};

// The job gets the write end of the pipe and returns the exit code. Changes it makes to its
// process, such as resource limits or the user id, end with the child, so the rest of the test run
// keeps its own.
ChildResult runInChild(const std::function<int(int)>& job)
{
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const int code = job(fds[1]);
        close(fds[1]);
        _exit(code);
    }
    // The parent must give up its write end before reading. While any write end is open, read
    // waits for more instead of reporting the end, and the loop below would never finish. After a
    // failed fork this also leaves the pipe without a writer, so the loop ends at once.
    close(fds[1]);
    ChildResult result;
    char buffer[256];
    ssize_t n;
    // The pipe is drained before the child is waited for. The other way round, a child with more
    // output than the pipe can hold would block in write while the parent blocked in waitpid.
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0)
        result.output.append(buffer, int(n));
    close(fds[0]);
    int status = 0;
    // The test of pid keeps a failed fork, where pid is -1, away from waitpid, which would take -1
    // to mean any child.
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    return result;
}

// A single write may take fewer bytes than offered, so the loop goes on from the count already
// done. An error ends it silently; the caller then sees shortened output, which the comparison
// with the expected message shows.
void writeAll(int fd, const QByteArray& bytes)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n <= 0)
            return;
        done += n;
    }
}

// The child's side of a save: exit code 1 for true, 0 for false; the message
// goes to the pipe.
int saveInChild(int fd, const QString& header, const QString& target)
{
    // The header is parsed in the child, after the job has set its limit or dropped its rights.
    // Neither hinders this: a file-size limit does not affect reading, nor the message sent
    // through the pipe. Codes 2 and 3 are left to the jobs for a set-up that failed.
    OxErrHeaderFileParser parser;
    parser.outputFileBaseName(header);
    QString message;
    const bool saved = parser.saveBinaryFile(target, message);
    writeAll(fd, message.toUtf8());
    return saved ? 1 : 0;
}
#endif

} // namespace

// Qt Test runs the private slots in turn. A slot ending in _data fills a table, and the slot of
// the same name without the ending runs once for each row. Every test makes its own temporary
// directory and converters, so no test depends on another having run.
class TestCompiled : public QObject
{
    Q_OBJECT

private slots:
    void containerValues_data();
    void containerValues();
    void notOpened_data();
    void notOpened();
    void saveIntoMissingDirectory();
    void damagedPayload_data();
    void damagedPayload();
    void outputFileBaseName_data();
    void outputFileBaseName();
    void roundTrip_data();
    void roundTrip();
    void failedWriteKeepsFile_data();
    void failedWriteKeepsFile();
    void readOnlyDirectoryKeepsFile();
};

// The last two columns are independent of each other: a container of the right type with an
// unknown version is refused by the parser and still counts as a catalogue file. Rows that are
// read expect the message to stay as the caller passed it in.
void TestCompiled::containerValues_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<bool>("parsed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("isCatalogue");

    const QString earlier = QStringLiteral("earlier message");
    QTest::newRow("version 1.0: read, earlier message kept")
        << CatalogueType << 1 << 0 << true << earlier << true;
    QTest::newRow("file type 7") << 7 << 1 << 0 << false
                                 << "Failed to open file 'axis.err'!, unknown File Type 7" << false;
    QTest::newRow("negative file type")
        << -2 << 1 << 0 << false << "Failed to open file 'axis.err'!, unknown File Type -2"
        << false;
    // Type and version are both wrong here, 7 and 2.0, and the message names the type alone, which
    // pins the order of the two checks.
    QTest::newRow("file type tested before the version")
        << 7 << 2 << 0 << false << "Failed to open file 'axis.err'!, unknown File Type 7" << false;
    QTest::newRow("version 1.1") << CatalogueType << 1 << 1 << false
                                 << "Failed to open file 'axis.err'!, unknown Data version 1.1"
                                 << true;
    QTest::newRow("version 2.0") << CatalogueType << 2 << 0 << false
                                 << "Failed to open file 'axis.err'!, unknown Data version 2.0"
                                 << true;
    QTest::newRow("version 0.0") << CatalogueType << 0 << 0 << false
                                 << "Failed to open file 'axis.err'!, unknown Data version 0.0"
                                 << true;
    // Negative numbers show that the version fields are read and printed as signed values, not as
    // large unsigned ones.
    QTest::newRow("version -1.-1")
        << CatalogueType << -1 << -1 << false
        << "Failed to open file 'axis.err'!, unknown Data version -1.-1" << true;
}

// The converter starts with the axis catalogue while the file holds the spindle one. A successful
// parse must therefore replace the record, and a refused one must leave it as it was; with the
// same module on both sides neither could be told from the other.
void TestCompiled::containerValues()
{
    QFETCH(int, type);
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(bool, parsed);
    QFETCH(QString, message);
    QFETCH(bool, isCatalogue);

    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("data/base"))));
    const QString path = dir.filePath(QStringLiteral("data/base/axis.err"));
    const OxErrModule spindle = parsedModule(examplePath("spindle_errors.h"));
    QVERIFY(writeContainer(path, type, major, minor, payloadOf(spindle)));

    OxErrHeaderFileParser parser;
    parser.outputFileBaseName(examplePath("axis_errors.h"));
    const OxErrModule before = OxErrParserAccess::module(parser);
    QString errorMessage = QStringLiteral("earlier message");
    QCOMPARE(parser.parseBinaryFile(path, errorMessage), parsed);
    QCOMPARE(errorMessage, message);
    // moduleDifference returns an empty text for equal records. Comparing with an empty string,
    // rather than testing for emptiness, makes a failing test print the first difference.
    QCOMPARE(
        OxErrTest::moduleDifference(parsed ? spindle : before, OxErrParserAccess::module(parser)),
        QString());

    // The file type alone decides; the converter's catalogue takes no part.
    const OxErrModule afterParse = OxErrParserAccess::module(parser);
    QCOMPARE(parser.isErrorBinaryFile(path), isCatalogue);
    QCOMPARE(OxErrTest::moduleDifference(afterParse, OxErrParserAccess::module(parser)), QString());
}

// The contents matter for the kind "file" alone; the other two kinds carry an empty array that is
// never written.
void TestCompiled::notOpened_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("contents");

    QTest::newRow("missing file") << "missing" << QByteArray();
    QTest::newRow("a header under a compiled name")
        << "file" << readFile(examplePath("axis_errors.h"));
    QTest::newRow("empty file") << "file" << QByteArray();
    // The length is given because the text contains a zero byte, at which the one-argument
    // constructor would stop. Ten bytes are the eight of the mark and the first two, 00 45, of the
    // four-byte file type 0x00455353, so the file ends in the middle of a value.
    QTest::newRow("container header cut short") << "file" << QByteArray("OXHMIBIN\0\x45", 10);
    QTest::newRow("a directory") << "directory" << QByteArray();
}

// Whatever kept the container from opening, the message is the same short one without a reason.
// Unlike a wrong version or a damaged payload, these files are also not recognised as catalogues.
void TestCompiled::notOpened()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, contents);

    // The missing file is the one the converter is told of: /data/base/axis.err
    // below the temporary directory.
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("data/base"))));
    const QString path = dir.filePath(QStringLiteral("data/base/axis.err"));
    if (kind == QLatin1String("directory"))
        QVERIFY(QDir().mkpath(path));
    else if (kind == QLatin1String("file"))
        QVERIFY(writeFile(path, contents));

    OxErrHeaderFileParser parser;
    parser.outputFileBaseName(examplePath("axis_errors.h"));
    const OxErrModule before = OxErrParserAccess::module(parser);
    QString errorMessage;
    QCOMPARE(parser.parseBinaryFile(path, errorMessage), false);
    QCOMPARE(errorMessage, QStringLiteral("Failed to open file 'axis.err'!"));
    QCOMPARE(OxErrTest::moduleDifference(before, OxErrParserAccess::module(parser)), QString());
    QCOMPARE(parser.isErrorBinaryFile(path), false);
}

// Saving does not create directories: the call fails with the message used for a file that cannot
// be opened, and leaves neither a directory behind nor a change in the catalogue.
void TestCompiled::saveIntoMissingDirectory()
{
    QTemporaryDir dir;
    OxErrHeaderFileParser parser;
    parser.outputFileBaseName(examplePath("axis_errors.h"));
    const OxErrModule before = OxErrParserAccess::module(parser);
    QString errorMessage;
    QCOMPARE(parser.saveBinaryFile(dir.filePath(QStringLiteral("none/axis.err")), errorMessage),
             false);
    QCOMPARE(errorMessage, QStringLiteral("Failed to open file 'axis.err'!"));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("none"))));
    QCOMPARE(OxErrTest::moduleDifference(before, OxErrParserAccess::module(parser)), QString());
}

// Each row starts from the valid payload of the axis header and spoils one thing: its length, a
// count or a string's size.
void TestCompiled::damagedPayload_data()
{
    QTest::addColumn<QByteArray>("payload");

    const QByteArray complete = payloadOf(parsedModule(examplePath("axis_errors.h")));
    QTest::newRow("no payload") << QByteArray();
    QTest::newRow("first 100 bytes") << complete.left(100);
    QTest::newRow("all but the last byte") << complete.left(complete.size() - 1);
    QByteArray bigCount = complete;
    // The sub-module count follows the module name, code, context and file.
    const OxErrModule axis = parsedModule(examplePath("axis_errors.h"));
    // A string is stored as a four-byte count of bytes followed by two bytes for each UTF-16 unit;
    // the module code takes four bytes. With names of 4, 3 and 5 characters the sum is
    // 4+8+4+4+6+4+10 = 40, so the count would start at byte 40. A null string has size 0 and still
    // takes its four bytes, so the sum holds for it too.
    const int countAt = 4 + 2 * axis.moduleName.size() + 4 + 4 + 2 * axis.textContext.size() + 4 +
                        2 * axis.textFile.size();
    // Confirms that the computed place really holds the count, three for this header. If the
    // layout or the example changed, this would fail before a wrong field is overwritten and the
    // row tests something else.
    QCOMPARE(bigCount.mid(countAt, 4).toHex(), QByteArray("00000003"));
    bigCount.replace(countAt, 4, QByteArray::fromHex("00000004"));
    QTest::newRow("sub-module count 4 with three") << bigCount;
    QByteArray odd = complete;
    // The first four bytes are the byte count of the module name. Three bytes cannot be a whole
    // number of two-byte units, which the string operator of QDataStream reports as corrupt data.
    odd.replace(0, 4, QByteArray::fromHex("00000003"));
    QTest::newRow("odd byte count of the module name") << odd;
}

// The container values are valid, type and version 1.0, so the payload alone can cause the
// failure. The converter holds the spindle catalogue beforehand, which shows that a half-decoded
// axis module never reaches it.
void TestCompiled::damagedPayload()
{
    QFETCH(QByteArray, payload);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("axis.err"));
    QVERIFY(writeContainer(path, CatalogueType, 1, 0, payload));

    OxErrHeaderFileParser parser;
    parser.outputFileBaseName(examplePath("spindle_errors.h"));
    const OxErrModule before = OxErrParserAccess::module(parser);
    QString errorMessage;
    QCOMPARE(parser.parseBinaryFile(path, errorMessage), false);
    QCOMPARE(errorMessage, QStringLiteral("Failed to read file 'axis.err'!, damaged data"));
    QCOMPARE(OxErrTest::moduleDifference(before, OxErrParserAccess::module(parser)), QString());

    // The container itself is one of ours.
    QCOMPARE(parser.isErrorBinaryFile(path), true);
    // Naming discards the failure and returns what the catalogue held.
    QCOMPARE(parser.outputFileBaseName(path), QStringLiteral("spindle_errors"));
    QCOMPARE(OxErrTest::moduleDifference(before, OxErrParserAccess::module(parser)), QString());
}

// "first" is a header parsed beforehand, empty for a fresh converter. Null contents mean that no
// file is created. "baseName" is the returned name, made from the module code for headers, and
// "headerBaseName" is what the record keeps of the header's own file name.
void TestCompiled::outputFileBaseName_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("baseName");
    QTest::addColumn<QString>("headerBaseName");

    const QByteArray axis = readFile(examplePath("axis_errors.h"));
    const QString none;
    QTest::newRow("axis_errors.h") << none << "axis_errors.h" << axis << "0x00300000"
                                   << "axis_errors";
    // Only the last suffix is dropped, so the inner dot stays in the recorded name.
    QTest::newRow("axis.errors.h") << none << "axis.errors.h" << axis << "0x00300000"
                                   << "axis.errors";
    // The suffix of compiled files is matched with its case: this file is parsed as header text
    // and named by its module code.
    QTest::newRow("AXIS.ERR is a header") << none << "AXIS.ERR" << axis << "0x00300000"
                                          << "AXIS";
    QTest::newRow("no suffix") << none << "axis" << axis << "0x00300000"
                               << "axis";
    // The code is shown as unsigned 32 bits: 0x100000000 - 0x100000 = 0xfff00000.
    QTest::newRow("negative module code: its 32 bits")
        << none << "neg.h" << QByteArray("//**ModuleCode:-0x100000\n") << "0xfff00000"
        << "neg";
    QTest::newRow("header not opened, fresh converter")
        << none << "missing/spindle_errors.h" << QByteArray() << "0x00000000"
        << "spindle_errors";
    // A header that cannot be opened still changes the recorded header name, while the module code
    // of the earlier header, 0x00300000, remains and makes the returned name.
    QTest::newRow("header not opened, used converter")
        << examplePath("axis_errors.h") << "missing/spindle_errors.h" << QByteArray()
        << "0x00300000"
        << "spindle_errors";
    QTest::newRow("header without module code, used converter")
        << examplePath("plc_comm_errors.h") << "bare.h" << QByteArray("// nothing\n")
        << "0x05000000"
        << "bare";
    // A compiled file that cannot be opened changes nothing, in contrast to a missing header: both
    // names are still those of the earlier axis header.
    QTest::newRow("compiled file missing, used converter")
        << examplePath("axis_errors.h") << "missing/0x00300000.err" << QByteArray() << "axis_errors"
        << "axis_errors";
}

void TestCompiled::outputFileBaseName()
{
    QFETCH(QString, first);
    QFETCH(QString, name);
    QFETCH(QByteArray, contents);
    QFETCH(QString, baseName);
    QFETCH(QString, headerBaseName);

    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    // Null and empty contents differ here: null leaves the path without a file. The rows that use
    // it name a directory, "missing", that does not exist, so writing there would fail.
    if (!contents.isNull())
        QVERIFY(writeFile(path, contents));

    OxErrHeaderFileParser parser;
    if (!first.isEmpty())
        parser.outputFileBaseName(first);
    QCOMPARE(parser.outputFileBaseName(path), baseName);
    QCOMPARE(OxErrParserAccess::module(parser).headerBaseName, headerBaseName);
}

// The expected name comes from the converter itself, so these rows check that the later steps
// agree with it; the exact names are pinned by the outputFileBaseName test. A new converter for
// each header keeps one header's values out of the next.
void TestCompiled::roundTrip_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("baseName");

    for (const char* name : {"axis_errors.h", "plc_comm_errors.h", "spindle_errors.h"}) {
        const QString header = examplePath(name);
        OxErrHeaderFileParser parser;
        QTest::newRow(name) << header << parser.outputFileBaseName(header);
    }
    // Nothing parsed: null strings, code 0 and no sub-modules are written
    // like anything else.
    QTest::newRow("nothing parsed") << QString() << QString();
}

// The path goes from header to compiled file, from there back into a new converter, and finally to
// a name taken from the compiled file. A separate converter does each step, so a value can only
// arrive through the file.
void TestCompiled::roundTrip()
{
    QFETCH(QString, header);
    QFETCH(QString, baseName);

    QTemporaryDir dir;
    // The row without a header has no base name, and the files still need one.
    const QString name = baseName.isEmpty() ? QStringLiteral("empty") : baseName;
    const QString first = dir.filePath(name + QStringLiteral(".err"));
    const QString second = dir.filePath(name + QStringLiteral(".again.err"));

    OxErrHeaderFileParser compiler;
    if (!header.isEmpty())
        QCOMPARE(compiler.outputFileBaseName(header), baseName);
    const OxErrModule original = OxErrParserAccess::module(compiler);
    QString errorMessage;
    QVERIFY(compiler.saveBinaryFile(first, errorMessage));
    QCOMPARE(errorMessage, QString());
    QCOMPARE(OxErrTest::moduleDifference(original, OxErrParserAccess::module(compiler)), QString());

    // Compiling again, with a new converter, gives the same bytes.
    OxErrHeaderFileParser again;
    if (!header.isEmpty())
        again.outputFileBaseName(header);
    QVERIFY(again.saveBinaryFile(second, errorMessage));
    const QByteArray bytes = readFile(first);
    QCOMPARE(readFile(second).toHex(' '), bytes.toHex(' '));

    // The container holds the values, the identification and the payload.
    const QByteArray identification(oxVerGetVersion());
    QByteArray expected;
    {
        // The inner block ends the stream before the payload is appended to the same array. The
        // integers are big-endian by default: after the 8 bytes of the mark come three values and
        // a length of 4 bytes each, so an identification of 10 bytes puts the payload at 8+12+4+10
        // = 34.
        QDataStream stream(&expected, QIODevice::WriteOnly);
        stream.writeRawData("OXHMIBIN", 8);
        stream << qint32(CatalogueType) << qint32(1) << qint32(0) << quint32(identification.size());
        stream.writeRawData(identification.constData(), identification.size());
    }
    expected += payloadOf(original);
    QCOMPARE(bytes.toHex(' '), expected.toHex(' '));

    OxErrHeaderFileParser reader;
    QVERIFY(reader.isErrorBinaryFile(first));
    QVERIFY(reader.parseBinaryFile(first, errorMessage));
    QCOMPARE(errorMessage, QString());
    QCOMPARE(OxErrTest::moduleDifference(original, OxErrParserAccess::module(reader)), QString());
    // Reading a compiled file leaves the source file name empty, as no header was parsed.
    QCOMPARE(OxErrParserAccess::sourceFileName(reader), QString());

    // Named from the compiled file: the header's base name.
    OxErrHeaderFileParser namer;
    const QString headerName = original.headerBaseName;
    QCOMPARE(namer.outputFileBaseName(first), headerName);
    QCOMPARE(OxErrTest::moduleDifference(original, OxErrParserAccess::module(namer)), QString());
}

void TestCompiled::failedWriteKeepsFile_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<bool>("existing");

    // The size limits are relative to the full compiled file (size N):
    // 0 and a positive number are bytes, a negative one is N + limit.
    QTest::newRow("nothing writable") << 0 << true;
    // Twelve bytes end just after the mark and the file type, 8 + 4, before the version numbers.
    QTest::newRow("inside the container header") << 12 << true;
    QTest::newRow("inside the payload") << -100 << true;
    QTest::newRow("all but the last byte") << -1 << true;
    // With no older file to keep, the directory must be empty after the failure: no cut-off file
    // may appear under the target name.
    QTest::newRow("all but the last byte, no file before") << -1 << false;
}

void TestCompiled::failedWriteKeepsFile()
{
#ifndef Q_OS_UNIX
    QSKIP("Windows has no file-size limit (setrlimit RLIMIT_FSIZE) to fill the disk with");
#else
    QFETCH(int, limit);
    QFETCH(bool, existing);

    QTemporaryDir dir;
    const QString header = examplePath("spindle_errors.h");
    const QString reference = dir.filePath(QStringLiteral("reference.err"));
    OxErrHeaderFileParser compiler;
    compiler.outputFileBaseName(header);
    QString errorMessage;
    // An unrestricted save gives the full size N that the limits refer to, and the bytes the last
    // check expects.
    QVERIFY(compiler.saveBinaryFile(reference, errorMessage));
    const QByteArray full = readFile(reference);
    // The row with limit -100 needs more than 100 bytes, or the sum below would be negative and
    // turn into a huge unsigned limit.
    QVERIFY(full.size() > 100);
    QVERIFY(QFile::remove(reference));

    QDir().mkpath(dir.filePath(QStringLiteral("base")));
    const QString target = dir.filePath(QStringLiteral("base/0x00200000.err"));
    QByteArray old;
    if (existing) {
        // An older compiled catalogue: another module under the same name.
        QVERIFY(writeContainer(target, CatalogueType, 1, 0,
                               payloadOf(parsedModule(examplePath("axis_errors.h")))));
        old = readFile(target);
        QVERIFY(old != full);
    }

    // The sum is made in signed arithmetic and converted afterwards. With N = 1000, the limit -100
    // gives 900 bytes and -1 gives 999, while 12 stays 12.
    const rlim_t bytes = rlim_t(limit < 0 ? full.size() + limit : limit);
    const ChildResult child = runInChild([&](int fd) {
        // Writing past the limit raises SIGXFSZ, which by default ends the process. Ignored, it
        // lets the write fail with an error instead, much as on a full disk, and the save can
        // report it.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit fileSize{bytes, bytes};
        if (setrlimit(RLIMIT_FSIZE, &fileSize) != 0)
            return 2;
        return saveInChild(fd, header, target);
    });
    // Zero means that the save ran and returned false. A limit that could not be set would give 2,
    // and a child ended by a signal -1.
    QCOMPARE(child.exitCode, 0);
    QCOMPARE(QString::fromUtf8(child.output),
             QStringLiteral("Failed to write file '0x00200000.err'!"));
    // The old file is as it was, and no temporary file is left beside it.
    const QStringList expectedFiles =
        existing ? QStringList{QStringLiteral("0x00200000.err")} : QStringList();
    // Hidden files are listed too, so a leftover temporary file whose name starts with a dot would
    // also be noticed.
    QCOMPARE(QDir(dir.filePath(QStringLiteral("base"))).entryList(QDir::Files | QDir::Hidden),
             expectedFiles);
    if (existing)
        QCOMPARE(readFile(target).toHex(' '), old.toHex(' '));

    // With room for the whole file, the same save succeeds.
    const ChildResult enough = runInChild([&](int fd) {
        std::signal(SIGXFSZ, SIG_IGN);
        // The limit is the largest size a file may reach, so exactly N bytes are enough. Together
        // with the row for N - 1 this marks the boundary on both sides.
        const rlim_t size = rlim_t(full.size());
        const rlimit fileSize{size, size};
        if (setrlimit(RLIMIT_FSIZE, &fileSize) != 0)
            return 2;
        return saveInChild(fd, header, target);
    });
    QCOMPARE(enough.exitCode, 1);
    QCOMPARE(enough.output, QByteArray());
    QCOMPARE(readFile(target).toHex(' '), full.toHex(' '));
#endif
}

void TestCompiled::readOnlyDirectoryKeepsFile()
{
#ifndef Q_OS_UNIX
    QSKIP("Windows has no Unix permission bits: its read-only attribute does not keep a directory "
          "from new files");
#else
    // The superuser writes into any directory; the save runs as "nobody"
    // then, in a child, so that the directory's permissions apply.
    QTemporaryDir dir;
    // The number serves as user id and as group id.
    const uid_t nobody = 65534;
    const bool asRoot = geteuid() == 0;
    const QString base = dir.filePath(QStringLiteral("base"));
    const QString target = base + QStringLiteral("/0x00200000.err");
    QVERIFY(QDir().mkpath(base));
    QVERIFY(writeContainer(target, CatalogueType, 1, 0,
                           payloadOf(parsedModule(examplePath("axis_errors.h")))));
    const QByteArray old = readFile(target);
    const QByteArray dirPath = QFile::encodeName(dir.path());
    const QByteArray basePath = QFile::encodeName(base);
    const QByteArray targetPath = QFile::encodeName(target);
    // The file itself stays writable: only the directory refuses new entries.
    QCOMPARE(chmod(dirPath.constData(), 0755), 0);
    // Everyone may list and enter the directory, but nobody without special rights may create,
    // rename or remove entries in it.
    QCOMPARE(chmod(basePath.constData(), 0555), 0);
    // Without the change of owner, the file created by the superuser would itself refuse the
    // child, and the test could not tell that from the directory's refusal.
    if (asRoot)
        QCOMPARE(chown(targetPath.constData(), nobody, nobody), 0);

    const QString header = examplePath("spindle_errors.h");
    const ChildResult child = runInChild([&](int fd) {
        // The group goes first: once the user id is changed, the process no longer has the right
        // to change its group.
        if (asRoot && (setgid(nobody) != 0 || setuid(nobody) != 0))
            return 3;
        return saveInChild(fd, header, target);
    });
    // Write permission returns before any of the checks below, since each of them can leave the
    // function early and the temporary directory must still be able to delete its contents.
    chmod(basePath.constData(), 0755);
    if (child.exitCode == 3)
        QSKIP("cannot drop the superuser's rights");

    QCOMPARE(child.exitCode, 0);
    // The message speaks of opening, not of writing as with the size limit: the save fails before
    // any byte is written, although the existing file is writable for this user.
    QCOMPARE(QString::fromUtf8(child.output),
             QStringLiteral("Failed to open file '0x00200000.err'!"));
    QCOMPARE(readFile(target).toHex(' '), old.toHex(' '));
    QCOMPARE(QDir(base).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("0x00200000.err")});
#endif
}

// The tests need no display, so the main function made here sets up an application object without
// a user interface.
QTEST_GUILESS_MAIN(TestCompiled)
#include "tst_compiled.moc"
