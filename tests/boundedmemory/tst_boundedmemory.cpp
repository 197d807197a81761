// Damaged compiled files that claim far more data than they hold: a count of
// 0xFFFFFFFF, a string length of 0x7FFFFFFE, nested counts that disagree. The
// converter refuses each with its message and the database caches nothing;
// under an address-space limit of a few tens of MiB above the process's
// current size the same reads complete, so no reading allocates from a claim.

#include "compiled/oxerrcompiledformat.h"
#include "compiled/oxerrcompiledlimits.h"
#include "header/oxerrheaderformat.h"
#include "header/oxerrparseraccess.h"
#include "model/oxerrstream.h"
#include "oxerrtestcontainer.h"
#include "oxerrtestnoblock.h"
#include "oxerrtestsanitizers.h"
#include "utility/oxerrfilereplacement.h"

#include <oxerr/oxerrdatabase.h>
#include <oxerr/oxerrheaderfileparser.h>

#include <QtCore/QDataStream>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#ifdef Q_OS_WIN
#include <qt_windows.h>

#include <io.h>
#else
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#ifndef Q_OS_UNIX
// Windows has no resource limits: the tests that need one are skipped there,
// and runLimitedWherePossible() runs the work as it is.
using rlim_t = quint64;
#endif

namespace {

const quint32 ModuleCode = 0x300000;
const char DamagedMessage[] = "Failed to read file '0x00300000.err'!, damaged data";
// Room above the current size for Qt's bounded reading steps (a long
// string is read 1 Mi characters at a time) and the file buffers.
const rlim_t AddressSpaceMargin = 48u << 20;

// Payload pieces in the stream's encoding (big-endian).
QByteArray number(quint32 value)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << value;
    return bytes;
}

QByteArray text(const QString& value)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << value;
    return bytes;
}

const QByteArray NullText = number(0xFFFFFFFFu);

// The fields of a module up to and including the sub-module count.
QByteArray moduleStart(quint32 subModuleCount)
{
    return text(QStringLiteral("Axis")) + number(ModuleCode) + NullText +
           text(QStringLiteral("axis")) + number(subModuleCount);
}

// A sub-module under its key, up to and including its entry count.
QByteArray subModuleStart(quint32 key, quint32 entryCount)
{
    return number(key) + text(QStringLiteral("Drive")) + text(QStringLiteral("AX_DRIVE")) +
           number(key) + number(entryCount);
}

QByteArray entry(quint32 key)
{
    return number(key) + text(QStringLiteral("AX_E%1").arg(key)) +
           text(QStringLiteral("Error %1").arg(key)) + number(key);
}

QByteArray completeModule()
{
    return moduleStart(1) + subModuleStart(0x400, 1) + entry(1) + text(QStringLiteral("axis"));
}

OxErrModule sentinel()
{
    OxErrModule module;
    module.moduleName = QStringLiteral("before");
    module.moduleCode = 0x500000;
    return module;
}

QByteArray encoded(const OxErrModule& module)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << module;
    return bytes;
}

// Reads the file through the converter and the given database and lists what
// went differently from a refusal with the converter's message expected.
QStringList refusalFaults(const QString& path, const QString& expected, OxErrDataBase& database)
{
    QStringList faults;
    OxErrHeaderFileParser parser;
    OxErrParserAccess::module(parser) = sentinel();
    QString message;
    if (parser.parseBinaryFile(path, message))
        faults << QStringLiteral("parseBinaryFile accepted the file");
    if (message != expected)
        faults << QStringLiteral("message: ") + message;
    if (encoded(OxErrParserAccess::module(parser)) != encoded(sentinel()))
        faults << QStringLiteral("the catalogue changed");

    if (!database.getModuleName(ModuleCode).isNull())
        faults << QStringLiteral("getModuleName answered");
    if (!database.getErrorText(ModuleCode | 0x401).isNull())
        faults << QStringLiteral("getErrorText answered");
    if (!database.queryErrorSubModules(ModuleCode).isEmpty())
        faults << QStringLiteral("queryErrorSubModules answered");
    // A rescan of its own: one through database would empty its cache and
    // hide a failure cached by the questions above.
    if (!OxErrDataBase().queryErrorModules().isEmpty())
        faults << QStringLiteral("queryErrorModules listed the module");
    return faults;
}

// Reads the damaged file through the converter and a database and returns
// what went differently from the refusal expected, or an empty string.
QString readDamaged(const QString& path)
{
    OxErrDataBase database;
    QStringList faults = refusalFaults(path, QLatin1String(DamagedMessage), database);
    // Nothing was cached: once a sound file replaces the damaged one, the
    // same database reads it.
    if (!OxErrTest::writeContainer(path, OxErrCompiledFormat::FileType,
                                   OxErrCompiledFormat::MajorVersion,
                                   OxErrCompiledFormat::MinorVersion, completeModule()))
        faults << QStringLiteral("could not replace the file");
    else if (database.getModuleName(ModuleCode) != QLatin1String("Axis"))
        faults << QStringLiteral("the sound file was not read: the failure was cached");
    return faults.join(QStringLiteral("; "));
}

// A file of apparent size far beyond its blocks on disk: data pieces with
// holes (read as zeros) between and after them.
struct Piece
{
    QByteArray data;
    qint64 holeAfter = 0;
};
using Pieces = QVector<Piece>;

Q_DECL_UNUSED const qint64 GiB = qint64(1) << 30;
const quint32 LongestStringBytes = quint32(OxErrCompiledLimits::MaxStringLength) * 2;

// Writes the container header and then the pieces, each hole by seeking.
bool writeSparseContainer(const QString& path, const Pieces& pieces)
{
    if (!OxErrTest::writeContainer(path, OxErrCompiledFormat::FileType,
                                   OxErrCompiledFormat::MajorVersion,
                                   OxErrCompiledFormat::MinorVersion, QByteArray()))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
#ifdef Q_OS_WIN
    // NTFS leaves a hole only in a file marked sparse; diskBytes() tells
    // whether it did.
    DWORD returned = 0;
    DeviceIoControl(reinterpret_cast<HANDLE>(_get_osfhandle(file.handle())), FSCTL_SET_SPARSE,
                    nullptr, 0, nullptr, 0, &returned, nullptr);
#endif
    qint64 position = file.size();
    for (const Piece& piece : pieces) {
        if (!piece.data.isEmpty()) {
            if (!file.seek(position) || file.write(piece.data) != piece.data.size())
                return false;
            position += piece.data.size();
        }
        position += piece.holeAfter;
    }
    return file.resize(position);
}

qint64 diskBytes(const QString& path)
{
#ifdef Q_OS_WIN
    const HANDLE file = CreateFileW(
        reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(path).utf16()), 0,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return -1;
    FILE_STANDARD_INFO info{};
    const bool known = GetFileInformationByHandleEx(file, FileStandardInfo, &info, sizeof info);
    CloseHandle(file);
    return known ? qint64(info.AllocationSize.QuadPart) : -1;
#else
    struct stat status;
    return ::stat(QFile::encodeName(path).constData(), &status) == 0
               ? qint64(status.st_blocks) * 512
               : -1;
#endif
}

// A string of NUL characters of the longest length allowed, held in a hole.
Piece longNulString(const QByteArray& before = QByteArray())
{
    return Piece{before + number(LongestStringBytes), LongestStringBytes};
}

// A sound module of one sub-module whose entries' texts are the longest NUL
// strings allowed, followed by a base name of baseNameLength characters and
// trailing zero bytes: its payload is 8 MiB or so per four entries.
Pieces moduleOfLongTexts(quint32 entries, int baseNameLength, qint64 trailing = 0)
{
    Pieces pieces;
    QByteArray pending = moduleStart(1) + subModuleStart(0x400, entries);
    for (quint32 key = 1; key <= entries; ++key) {
        pieces << longNulString(pending + number(key) + text(QStringLiteral("AX_E%1").arg(key)));
        pending = number(key);
    }
    pieces << Piece{pending + text(QString(baseNameLength, QLatin1Char('b'))), trailing};
    return pieces;
}

qint64 payloadSize(const Pieces& pieces)
{
    qint64 size = 0;
    for (const Piece& piece : pieces)
        size += piece.data.size() + piece.holeAfter;
    return size;
}

// moduleOfLongTexts with the base name's length chosen so that the payload
// has exactly the given size (even, and larger than the other fields).
Pieces moduleOfPayloadSize(quint32 entries, qint64 size)
{
    const qint64 rest = size - payloadSize(moduleOfLongTexts(entries, 0));
    return moduleOfLongTexts(entries, int(rest / 2));
}

// Reads into parser a module whose payload has exactly the payload limit's
// size, from a sparse container written aside; false, with message saying
// why, when it cannot be written or is not read.
bool readModuleAtPayloadLimit(OxErrHeaderFileParser& parser, QString& message)
{
    const QTemporaryDir scratch;
    const QString source = scratch.filePath(QStringLiteral("limit.err"));
    if (!scratch.isValid() ||
        !writeSparseContainer(source,
                              moduleOfPayloadSize(7, OxErrCompiledLimits::MaxPayloadSize))) {
        message = QStringLiteral("the sparse container could not be written");
        return false;
    }
    return parser.parseBinaryFile(source, message);
}

enum class Reader
{
    ParseBinaryFile,
    Getter,
    Rescan
};

// Reads the installed file through one way in and returns what went
// differently from the outcome expected (read or refused), or an empty string.
QString readThrough(Reader reader, const QString& path, bool readable)
{
    switch (reader) {
    case Reader::ParseBinaryFile: {
        OxErrHeaderFileParser parser;
        OxErrParserAccess::module(parser) = sentinel();
        QString message;
        const bool read = parser.parseBinaryFile(path, message);
        if (read != readable)
            return QStringLiteral("parseBinaryFile: %1, %2").arg(read).arg(message);
        if (!readable && message != QLatin1String(DamagedMessage))
            return QStringLiteral("message: ") + message;
        if (!readable && encoded(OxErrParserAccess::module(parser)) != encoded(sentinel()))
            return QStringLiteral("the catalogue changed");
        return QString();
    }
    case Reader::Getter: {
        OxErrDataBase database;
        const QString name = database.getModuleName(ModuleCode);
        const QString text = database.getErrorText(ModuleCode | 0x401);
        if (readable &&
            (name != QLatin1String("Axis") || text.size() != OxErrCompiledLimits::MaxStringLength))
            return QStringLiteral("the getters did not answer");
        if (!readable && (!name.isNull() || !text.isNull()))
            return QStringLiteral("the getters answered");
        return QString();
    }
    case Reader::Rescan: {
        OxErrDataBase database;
        const OxErrMap modules = database.queryErrorModules();
        if (readable && modules.value(long(ModuleCode)) != QLatin1String("Axis"))
            return QStringLiteral("the rescan did not list the module");
        if (!readable && !modules.isEmpty())
            return QStringLiteral("the rescan listed the module");
        return QString();
    }
    }
    return QStringLiteral("no reader");
}

bool underValgrind()
{
    return qEnvironmentVariable("LD_PRELOAD").contains(QLatin1String("vgpreload"));
}

#ifdef Q_OS_UNIX
rlim_t currentAddressSpace()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return rlim_t(fields.value(0).toULongLong()) * rlim_t(sysconf(_SC_PAGESIZE));
}

// The writable private memory of the process (brk heap and anonymous
// mappings, the malloc arenas of other threads included), in bytes.
rlim_t currentDataSize()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmData:"))
            return rlim_t(line.mid(7).trimmed().split(' ').value(0).toULongLong()) * 1024;
    }
    return 0;
}

// Runs work in a forked child whose address space (RLIMIT_AS), or data
// (RLIMIT_DATA), is limited to its current size plus margin; returns the
// child's report, or a description of how it ended abnormally.
QString runLimited(const std::function<QString()>& work, rlim_t margin, int resource = RLIMIT_AS)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return QStringLiteral("pipe failed");
    const pid_t child = ::fork();
    if (child < 0)
        return QStringLiteral("fork failed");
    if (child == 0) {
        ::close(channel[0]);
        const rlim_t current = resource == RLIMIT_AS ? currentAddressSpace() : currentDataSize();
        const rlimit limit{current + margin, current + margin};
        QByteArray report = setrlimit(resource, &limit) == 0
                                ? work().toUtf8()
                                : QByteArrayLiteral("setrlimit failed");
        if (report.isEmpty())
            report = "ok";
        const ssize_t written = ::write(channel[1], report.constData(), size_t(report.size()));
        ::_exit(written == report.size() ? 0 : 1);
    }
    ::close(channel[1]);
    QByteArray report;
    char buffer[512];
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, int(got));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFSIGNALED(status))
        return QStringLiteral("child killed by signal %1").arg(WTERMSIG(status));
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return QStringLiteral("child failed: ") + QString::fromUtf8(report);
    return QString::fromUtf8(report);
}

#endif

// No memory limit can be set under the sanitizers, which reserve terabytes of
// shadow address space, nor under valgrind, which runs the program inside its
// own address space: why not, or null where limits work.
const char* noMemoryLimitBecause()
{
#ifndef Q_OS_UNIX
    return "Windows has no fork() and setrlimit() to run work in a child under a memory limit";
#endif
    if (underValgrind())
        return "valgrind runs the program inside its own address space";
#ifdef OXERR_TEST_UNDER_SANITIZER
    return "the sanitizer's shadow memory takes more address space than any limit allows";
#else
    return nullptr;
#endif
}

// Where no limit can be set, the work runs unlimited, which still shows the
// refusal.
QString runLimitedWherePossible(const std::function<QString()>& work, rlim_t margin)
{
    if (!noMemoryLimitBecause()) {
#ifdef Q_OS_UNIX
        return runLimited(work, margin);
#endif
    }
    Q_UNUSED(margin)
    const QString report = work();
    return report.isEmpty() ? QStringLiteral("ok") : report;
}

} // namespace

#define SKIP_WITHOUT_MEMORY_LIMITS()                                                               \
    do {                                                                                           \
        if (const char* reason = noMemoryLimitBecause())                                           \
            QSKIP(reason);                                                                         \
    } while (false)

Q_DECLARE_METATYPE(Pieces)
Q_DECLARE_METATYPE(Reader)

class TestBoundedMemory : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void damagedFiles_data();
    void refusedWithMessage_data() { damagedFiles_data(); }
    void refusedWithMessage();
    void refusedUnderAddressSpaceLimit_data() { damagedFiles_data(); }
    void refusedUnderAddressSpaceLimit();
    void limitCatchesAnAllocationFromAClaim();
    void memoryRunningOutIsAFailure();
    void oversizedCatalogueReachesNoDisk();
    void noExceptionWhenMemoryIsGone_data();
    void noExceptionWhenMemoryIsGone();
    void noExceptionWhereverMemoryRunsOut_data();
    void noExceptionWhereverMemoryRunsOut();
    void standInGoesWithoutMemory();
    void largeFiles_data();
    void largeFiles();
    void writingStopsAtThePayloadLimit_data();
    void writingStopsAtThePayloadLimit();
    void longHeaderLines_data();
    void longHeaderLines();

private:
    QString installDamaged(const QByteArray& payload);

    QTemporaryDir m_base;
    QTemporaryDir m_appl;
};

void TestBoundedMemory::init()
{
    QVERIFY(m_base.isValid() && m_appl.isValid());
    QDir(m_base.path()).removeRecursively();
    QVERIFY(QDir().mkpath(m_base.path()));
    qputenv("OXHMI_LOCATION_BASE", QFile::encodeName(m_base.path()));
    qputenv("OXHMI_LOCATION_APPL", QFile::encodeName(m_appl.path()));
}

void TestBoundedMemory::damagedFiles_data()
{
    QTest::addColumn<QByteArray>("payload");

    const QByteArray longLength = number(0x7FFFFFFEu);
    QTest::newRow("sub-module count 0xFFFFFFFF, nothing after it") << moduleStart(0xFFFFFFFFu);
    QTest::newRow("sub-module count 0xFFFFFFFF, one sub-module and the base name")
        << moduleStart(0xFFFFFFFFu) + subModuleStart(0x400, 0) + text(QStringLiteral("axis"));
    QTest::newRow("entry count 0xFFFFFFFF, one entry")
        << moduleStart(1) + subModuleStart(0x400, 0xFFFFFFFFu) + entry(1);
    QTest::newRow("module name of length 0x7FFFFFFE, nothing after it") << longLength;
    QTest::newRow("module name of length 0x7FFFFFFE, 4 KiB after it")
        << longLength + QByteArray(4096, 'a');
    QTest::newRow("base name of length 0xFFFFFFFE after a complete catalogue")
        << moduleStart(1) + subModuleStart(0x400, 1) + entry(1) + number(0xFFFFFFFEu);
    QTest::newRow("entry symbol of length 0x7FFFFFFE")
        << moduleStart(1) + subModuleStart(0x400, 1) + number(1) + longLength + QByteArray(64, 'x');
    QTest::newRow("sub-module name of length 0x7FFFFFFE in every claimed sub-module")
        << moduleStart(0xFFFFFFFFu) + number(0x400) + longLength;
    QTest::newRow("entry count 3 of 2, then the rest of the module")
        << moduleStart(1) + subModuleStart(0x400, 3) + entry(1) + entry(2) +
               text(QStringLiteral("axis"));
    QTest::newRow("sub-module count 2 of 1, its entry count 0x7FFFFFFF of 1")
        << moduleStart(2) + subModuleStart(0x400, 0x7FFFFFFFu) + entry(1) +
               text(QStringLiteral("axis"));
    QTest::newRow("sub-module count 1 of 3 (later sub-modules read as the base name)")
        << moduleStart(1) + subModuleStart(0x400, 0) + subModuleStart(0x800, 0) +
               subModuleStart(0xC00, 0);
    QTest::newRow("odd string length 0x7FFFFFFF")
        << moduleStart(1) + number(0x400) + number(0x7FFFFFFFu) + QByteArray(16, 'y');
}

QString TestBoundedMemory::installDamaged(const QByteArray& payload)
{
    const QString path = m_base.filePath(QStringLiteral("0x00300000.err"));
    return OxErrTest::writeContainer(path, OxErrCompiledFormat::FileType,
                                     OxErrCompiledFormat::MajorVersion,
                                     OxErrCompiledFormat::MinorVersion, payload)
               ? path
               : QString();
}

void TestBoundedMemory::refusedWithMessage()
{
    QFETCH(QByteArray, payload);
    const QString path = installDamaged(payload);
    QVERIFY(!path.isEmpty());
    QCOMPARE(readDamaged(path), QString());
}

void TestBoundedMemory::refusedUnderAddressSpaceLimit()
{
#ifndef Q_OS_UNIX
    QSKIP("Windows has no fork() and setrlimit() to run work in a child under a memory limit");
#else
    SKIP_WITHOUT_MEMORY_LIMITS();
    QFETCH(QByteArray, payload);
    const QString path = installDamaged(payload);
    QVERIFY(!path.isEmpty());
    QCOMPARE(runLimited([&path] { return readDamaged(path); }, AddressSpaceMargin),
             QStringLiteral("ok"));
#endif
}

void TestBoundedMemory::limitCatchesAnAllocationFromAClaim()
{
#ifndef Q_OS_UNIX
    QSKIP("Windows has no fork() and setrlimit() to run work in a child under a memory limit");
#else
    SKIP_WITHOUT_MEMORY_LIMITS();
    // A reader that reserved what a length of 0x7FFFFFFE claims would need
    // 4 GiB; under the same limit even a 512 MiB allocation fails.
    const QString report = runLimited(
        [] {
            void* volatile claimed = ::malloc(size_t(512) << 20);
            const bool refused = claimed == nullptr;
            ::free(claimed);
            return refused ? QStringLiteral("refused") : QStringLiteral("allocated");
        },
        AddressSpaceMargin);
    QCOMPARE(report, QStringLiteral("refused"));
#endif
}

void TestBoundedMemory::largeFiles_data()
{
    QTest::addColumn<Pieces>("pieces");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<qint64>("maxDiskBytes");
    QTest::addColumn<Reader>("reader");

    const qint64 maxPayload = OxErrCompiledLimits::MaxPayloadSize;
    const QByteArray tooLong =
        text(QString(OxErrCompiledLimits::MaxStringLength + 1, QLatin1Char('n')));
    const struct
    {
        const char* name;
        Pieces pieces;
        bool readable;
        qint64 maxDiskBytes;
    } files[] = {
        {"string length 0x7FFFFFFE before a hole of 3 GiB",
         {Piece{number(0x7FFFFFFEu), 3 * GiB}},
         false,
         1 << 20},
        {"string length 0xFFFFFFFE before a hole of 5 GiB",
         {Piece{number(0xFFFFFFFEu), 5 * GiB}},
         false,
         1 << 20},
        {"sound module whose name is one character too long",
         {Piece{tooLong + number(ModuleCode) + NullText + text(QStringLiteral("axis")) + number(0) +
                    text(QStringLiteral("axis")),
                0}},
         false,
         4 << 20},
        {"sound module with an entry text one character too long",
         {Piece{moduleStart(1) + subModuleStart(0x400, 1) + number(1) +
                    text(QStringLiteral("AX_E1")) + tooLong + number(1) +
                    text(QStringLiteral("axis")),
                0}},
         false,
         4 << 20},
        {"sound module of texts of the longest length, payload of exactly the limit",
         moduleOfPayloadSize(7, maxPayload), true, 4 << 20},
        {"the same module and one byte more, over the payload limit",
         [&] {
             Pieces pieces = moduleOfPayloadSize(7, maxPayload);
             pieces.last().holeAfter = 1;
             return pieces;
         }(),
         false, 4 << 20},
        {"sound module of 200 texts of the longest length, 400 MiB", moduleOfLongTexts(200, 4),
         false, 1 << 20},
    };
    const struct
    {
        const char* name;
        Reader reader;
    } readers[] = {{"parseBinaryFile", Reader::ParseBinaryFile},
                   {"getters", Reader::Getter},
                   {"rescan", Reader::Rescan}};
    for (const auto& file : files) {
        for (const auto& reader : readers)
            QTest::addRow("%s, %s", file.name, reader.name)
                << file.pieces << file.readable << file.maxDiskBytes << reader.reader;
    }
}

// Files of a few GiB that are holes, and files that break a limit by a
// little: each is refused before its payload is read, in a process whose
// address space is limited to a few tens of MiB more than it uses; one at
// the limits is read.
void TestBoundedMemory::largeFiles()
{
    QFETCH(Pieces, pieces);
    QFETCH(bool, readable);
    QFETCH(qint64, maxDiskBytes);
    QFETCH(Reader, reader);

    const QString path = m_base.filePath(QStringLiteral("0x00300000.err"));
    QVERIFY(writeSparseContainer(path, pieces));
    QVERIFY2(diskBytes(path) <= maxDiskBytes, qPrintable(QString::number(diskBytes(path))));
    // The readable file holds 14 MiB of strings, which the margin covers.
    QCOMPARE(runLimitedWherePossible([&] { return readThrough(reader, path, readable); },
                                     AddressSpaceMargin),
             QStringLiteral("ok"));
}

// A file within the limits whose strings do not fit the memory left is a
// failure like any other: false with its own message, no exception. The
// limit is on data rather than address space: a failed allocation of the
// test's thread would otherwise be served from the arena that another thread
// (QtTest's watchdog) has reserved already.
void TestBoundedMemory::memoryRunningOutIsAFailure()
{
#ifndef Q_OS_UNIX
    QSKIP("Windows has no fork() and setrlimit() to run work in a child under a memory limit");
#else
    SKIP_WITHOUT_MEMORY_LIMITS();
    const QString path = m_base.filePath(QStringLiteral("0x00300000.err"));
    QVERIFY(writeSparseContainer(path, moduleOfLongTexts(7, 4)));
    const QString report = runLimited(
        [&path] {
            OxErrDataBase database;
            return refusalFaults(path,
                                 QStringLiteral("Failed to read file '0x00300000.err'!, "
                                                "not enough memory"),
                                 database)
                .join(QStringLiteral("; "));
        },
        4u << 20, RLIMIT_DATA);
    QCOMPARE(report, QStringLiteral("ok"));
#endif
}

// A catalogue beyond the payload limit is refused before any of it is
// written: under a file-size limit of 64 KiB the refusal is still the one
// that names the limit, not a failed write.
void TestBoundedMemory::oversizedCatalogueReachesNoDisk()
{
#ifndef Q_OS_UNIX
    QSKIP("Windows has no fork() and setrlimit() to write under a file-size limit");
#else
    OxErrHeaderFileParser parser;
    QString message;
    QVERIFY2(readModuleAtPayloadLimit(parser, message), qPrintable(message));
    OxErrParserAccess::module(parser).headerBaseName += QLatin1Char('b');
    const QString target = m_base.filePath(QStringLiteral("0x00300000.err"));
    const auto refusedUnwritten = [&] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{64u << 10, 64u << 10};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return false;
        QString error;
        return !parser.saveBinaryFile(target, error) &&
               error == QLatin1String("Failed to write file '0x00300000.err'!, the catalogue "
                                      "takes more than 16777216 bytes");
    };
    QCOMPARE(OxErrTest::runWithoutBlocking(refusedUnwritten, 120), OxErrTest::ChildEnd::Passed);
    QCOMPARE(QDir(m_base.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
#endif
}

namespace {

enum class Operation
{
    Construct,
    SaveBinaryFile,
    SaveHeaderFile,
    ParseBinaryFile
};

void operationsThatRunOutOfMemory()
{
    QTest::addColumn<int>("operation");

    QTest::newRow("OxErrDataBase constructor") << int(Operation::Construct);
    QTest::newRow("saveBinaryFile") << int(Operation::SaveBinaryFile);
    QTest::newRow("saveHeaderFile") << int(Operation::SaveHeaderFile);
    QTest::newRow("parseBinaryFile of a missing file") << int(Operation::ParseBinaryFile);
}

#ifdef Q_OS_UNIX
// Takes every byte the data limit leaves, in ever smaller blocks, then gives
// back the last ones taken until at least slack bytes are free again.
class MemoryHog
{
public:
    explicit MemoryHog(size_t slack)
    {
        m_held.reserve(1 << 14);
        for (const size_t size :
             {size_t(1) << 20, size_t(1) << 14, size_t(1) << 10, size_t(64), size_t(16)}) {
            while (m_held.size() < m_held.capacity()) {
                void* block = std::malloc(size);
                if (!block)
                    break;
                m_held.push_back({block, size});
            }
        }
        for (size_t freed = 0; freed < slack && !m_held.empty(); m_held.pop_back()) {
            freed += m_held.back().size;
            std::free(m_held.back().block);
        }
    }
    ~MemoryHog()
    {
        for (const Held& held : m_held)
            std::free(held.block);
    }
    MemoryHog(const MemoryHog&) = delete;
    MemoryHog& operator=(const MemoryHog&) = delete;

private:
    struct Held
    {
        void* block;
        size_t size;
    };
    std::vector<Held> m_held;
};
#endif

#ifdef Q_OS_UNIX
// Runs the operation in a child under a data limit with only slack bytes
// free: "ok" when it ends in its ordinary failure (or, with slack, its
// success), else what went wrong.
QString runOutOfMemory(Operation operation, size_t slack, const QString& base)
{
    OxErrHeaderFileParser parser;
    QString message;
    if (!parser.parseHeaderFile(QStringLiteral(OXERR_EXAMPLES_DIR "/axis_errors.h"), message))
        return QStringLiteral("the example does not parse: ") + message;
    const QDir directory(base);
    const QString compiled = directory.filePath(QStringLiteral("0x00300000.err"));
    const QString header = directory.filePath(QStringLiteral("axis_errors.h"));
    const QString missing = directory.filePath(QStringLiteral("missing/0x00400000.err"));
    return runLimited(
        [&] {
            // A failure ends the child at once, without QtTest's crash report.
            std::signal(SIGABRT, SIG_DFL);
            std::signal(SIGSEGV, SIG_DFL);
            bool escaped = false;
            bool succeeded = false;
            {
                const MemoryHog hog(slack);
                try {
                    switch (operation) {
                    case Operation::Construct: {
                        OxErrDataBase database;
                        succeeded = !database.getModuleName(0x300000).isNull();
                        break;
                    }
                    case Operation::SaveBinaryFile:
                        succeeded = parser.saveBinaryFile(compiled, message);
                        break;
                    case Operation::SaveHeaderFile:
                        succeeded = parser.saveHeaderFile(header, message);
                        break;
                    case Operation::ParseBinaryFile:
                        succeeded = parser.parseBinaryFile(missing, message);
                        break;
                    }
                } catch (...) {
                    escaped = true;
                }
            }
            if (escaped)
                return QStringLiteral("an exception left the operation");
            return succeeded && slack == 0 ? QStringLiteral("succeeded without memory") : QString();
        },
        4u << 20, RLIMIT_DATA);
}
#endif

} // namespace

void TestBoundedMemory::noExceptionWhenMemoryIsGone_data()
{
    operationsThatRunOutOfMemory();
}

// With every byte of the data limit taken, each operation still ends in its
// ordinary failure: no std::bad_alloc leaves the library, also not from the
// steps around the guarded work (the file's name, the clock, the message).
void TestBoundedMemory::noExceptionWhenMemoryIsGone()
{
#ifndef Q_OS_UNIX
    QSKIP("Windows has no fork() and setrlimit() to run work in a child under a memory limit");
#else
    SKIP_WITHOUT_MEMORY_LIMITS();
    QFETCH(int, operation);
    QCOMPARE(runOutOfMemory(Operation(operation), 0, m_base.path()), QStringLiteral("ok"));
#endif
}

void TestBoundedMemory::noExceptionWhereverMemoryRunsOut_data()
{
    operationsThatRunOutOfMemory();
}

// Memory may run out at any step of an operation, also after it has created
// a file or while it cleans up after an earlier failure: with a little more
// room each time, the first allocation that fails moves through the whole
// operation, which never lets an exception out nor ends the program.
void TestBoundedMemory::noExceptionWhereverMemoryRunsOut()
{
#ifndef Q_OS_UNIX
    QSKIP("Windows has no fork() and setrlimit() to run work in a child under a memory limit");
#else
    SKIP_WITHOUT_MEMORY_LIMITS();
    QFETCH(int, operation);
    for (size_t slack = 16; slack <= 64 * 1024; slack += slack < 4096 ? 16 : 512) {
        const QString report = runOutOfMemory(Operation(operation), slack, m_base.path());
        QVERIFY2(report == QLatin1String("ok"),
                 qPrintable(QStringLiteral("%1 bytes free: %2").arg(slack).arg(report)));
        // No stand-in is left behind, whatever the outcome.
        for (const QString& name :
             QDir(m_base.path()).entryList(QDir::Files | QDir::Hidden | QDir::System))
            QVERIFY2(!OxErrFileReplacement::isStandInName(name),
                     qPrintable(QStringLiteral("%1 bytes free: %2 left").arg(slack).arg(name)));
    }
#endif
}

// A replacement that is given up when no memory is left, as on the way out
// of an operation that ran out, still removes its stand-in, and its
// destructor ends nothing.
void TestBoundedMemory::standInGoesWithoutMemory()
{
#ifndef Q_OS_UNIX
    QSKIP("Windows has no fork() and setrlimit() to run work in a child under a memory limit");
#else
    SKIP_WITHOUT_MEMORY_LIMITS();
    const QString target = m_base.filePath(QStringLiteral("axis_errors.h"));
    const QString report = runLimited(
        [&] {
            std::signal(SIGABRT, SIG_DFL);
            {
                auto replacement = std::make_unique<OxErrFileReplacement>(target);
                if (!replacement->begin())
                    return QStringLiteral("begin failed");
                const MemoryHog hog(0);
                replacement.reset();
            }
            return QString();
        },
        4u << 20, RLIMIT_DATA);
    QCOMPARE(report, QStringLiteral("ok"));
    QCOMPARE(QDir(m_base.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
             QStringList());
#endif
}

void TestBoundedMemory::writingStopsAtThePayloadLimit_data()
{
    QTest::addColumn<int>("extraCharacters");
    QTest::addColumn<bool>("written");

    QTest::newRow("a catalogue of exactly the limit") << 0 << true;
    QTest::newRow("one character more") << 1 << false;
}

// saveBinaryFile writes no catalogue that the readers would refuse: one
// beyond the payload limit fails, and the file it would replace is kept.
void TestBoundedMemory::writingStopsAtThePayloadLimit()
{
    QFETCH(int, extraCharacters);
    QFETCH(bool, written);

    OxErrHeaderFileParser parser;
    QString message;
    QVERIFY2(readModuleAtPayloadLimit(parser, message), qPrintable(message));
    OxErrParserAccess::module(parser).headerBaseName += QString(extraCharacters, QLatin1Char('b'));

    const QString target = m_base.filePath(QStringLiteral("0x00300000.err"));
    QVERIFY(OxErrTest::writeContainer(target, OxErrCompiledFormat::FileType,
                                      OxErrCompiledFormat::MajorVersion,
                                      OxErrCompiledFormat::MinorVersion, completeModule()));
    QFile old(target);
    QVERIFY(old.open(QIODevice::ReadOnly));
    const QByteArray oldBytes = old.readAll();
    old.close();

    message.clear();
    QCOMPARE(parser.saveBinaryFile(target, message), written);
    if (written) {
        QCOMPARE(message, QString());
        OxErrHeaderFileParser reread;
        QVERIFY2(reread.parseBinaryFile(target, message), qPrintable(message));
        QCOMPARE(encoded(OxErrParserAccess::module(reread)),
                 encoded(OxErrParserAccess::module(parser)));
    } else {
        QCOMPARE(message, QStringLiteral("Failed to write file '0x00300000.err'!, the catalogue "
                                         "takes more than 16777216 bytes"));
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), oldBytes);
    }
    QCOMPARE(QDir(m_base.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("0x00300000.err")});
}

void TestBoundedMemory::longHeaderLines_data()
{
    QTest::addColumn<Pieces>("pieces");
    QTest::addColumn<bool>("parsed");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<bool>("isHeader");

    const int longest = OxErrHeaderFormat::MaxLineLength;
    const QByteArray marker = QByteArrayLiteral("//**ModuleCode:0x300000\n");
    QTest::newRow("a marker after a line of the longest length")
        << Pieces{Piece{QByteArray(longest, 'x') + '\n' + marker, 0}} << true << true << true;
    QTest::newRow("a marker after a line of the longest length ending in CR LF")
        << Pieces{Piece{QByteArray(longest, 'x') + "\r\n" + marker, 0}} << true << true << true;
    // The CR of a CR LF is no character of the line, also when more than a
    // read buffer's worth follows the line.
    QTest::newRow("a marker after a line of the longest length ending in CR LF, 32 KiB after")
        << Pieces{Piece{
               QByteArray(longest, 'x') + "\r\n" + marker + QByteArray(32 << 10, ' ') + '\n', 0}}
        << true << true << true;
    QTest::newRow("a marker after a line of the longest length, a CR inside, one more character")
        << Pieces{Piece{QByteArray(longest, 'x') + "\ry\n" + marker, 0}} << false << false << false;
    QTest::newRow("a marker after a line one character too long")
        << Pieces{Piece{QByteArray(longest + 1, 'x') + '\n' + marker, 0}} << false << false
        << false;
    QTest::newRow("a marker before a line one character too long")
        << Pieces{Piece{marker + QByteArray(longest + 1, 'x'), 0}} << false << true << true;
    QTest::newRow("a sub-module block holding a line too long, then a marker")
        << Pieces{Piece{QByteArrayLiteral("//**ErrBeginSubModules\n") +
                            QByteArray(longest + 1, ' ') + "x\n//**ErrEndSubModules\n" + marker,
                        0}}
        << false << false << true;
    QTest::newRow("one line of 1.1 GB of NUL bytes, a hole")
        << Pieces{Piece{QByteArray(), qint64(1100) << 20}, Piece{'\n' + marker, 0}} << false
        << false << false;
}

// A header line longer than the limit stops the parse with a message; what
// came before it stays, nothing after it is read, and memory stays bounded
// even when the file has no line break for a GB.
void TestBoundedMemory::longHeaderLines()
{
    QFETCH(Pieces, pieces);
    QFETCH(bool, parsed);
    QFETCH(bool, valid);
    QFETCH(bool, isHeader);

    const QString path = m_base.filePath(QStringLiteral("long.h"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        qint64 position = 0;
        for (const Piece& piece : pieces) {
            QVERIFY(file.seek(position));
            QCOMPARE(file.write(piece.data), qint64(piece.data.size()));
            position += piece.data.size() + piece.holeAfter;
        }
        QVERIFY(file.resize(position));
    }
    const QString expectedMessage =
        parsed ? QString()
               : QStringLiteral("File: %1, a line is longer than %2 characters; reading stopped "
                                "there")
                     .arg(path)
                     .arg(OxErrHeaderFormat::MaxLineLength);
    const QString report = runLimitedWherePossible(
        [&] {
            QStringList faults;
            OxErrHeaderFileParser parser;
            QString message;
            if (parser.parseHeaderFile(path, message) != parsed)
                faults << QStringLiteral("parseHeaderFile returned %1").arg(!parsed);
            if (message != expectedMessage)
                faults << QStringLiteral("message: ") + message;
            if (parser.isValid() != valid)
                faults << QStringLiteral("module code read: %1").arg(!valid);
            if (parser.isErrorHeaderFile(path) != isHeader)
                faults << QStringLiteral("isErrorHeaderFile returned %1").arg(!isHeader);
            return faults.join(QStringLiteral("; "));
        },
        AddressSpaceMargin);
    QCOMPARE(report, QStringLiteral("ok"));
}

QTEST_GUILESS_MAIN(TestBoundedMemory)
#include "tst_boundedmemory.moc"
