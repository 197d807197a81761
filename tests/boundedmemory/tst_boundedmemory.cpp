// Damaged compiled files that claim far more data than they hold: a count of
// 0xFFFFFFFF, a string length of 0x7FFFFFFE, nested counts that disagree. The
// converter refuses each with its message and the database caches nothing;
// under an address-space limit of a few tens of MiB above the process's
// current size the same reads complete, so no reading allocates from a claim.

#include "compiled/oxerrcompiledformat.h"
#include "header/oxerrparseraccess.h"
#include "model/oxerrstream.h"
#include "oxerrtestcontainer.h"

#include <oxerr/oxerrdatabase.h>
#include <oxerr/oxerrheaderfileparser.h>

#include <QtCore/QDataStream>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <functional>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define OXERR_RESERVES_ADDRESS_SPACE 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define OXERR_RESERVES_ADDRESS_SPACE 1
#endif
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

// Reads the damaged file through the converter and a database and returns
// what went differently from the refusal expected, or an empty string.
QString readDamaged(const QString& path)
{
    QStringList faults;
    OxErrHeaderFileParser parser;
    OxErrParserAccess::module(parser) = sentinel();
    QString message;
    if (parser.parseBinaryFile(path, message))
        faults << QStringLiteral("parseBinaryFile accepted the file");
    if (message != QLatin1String(DamagedMessage))
        faults << QStringLiteral("message: ") + message;
    if (encoded(OxErrParserAccess::module(parser)) != encoded(sentinel()))
        faults << QStringLiteral("the catalogue changed");

    OxErrDataBase database;
    if (!database.getModuleName(ModuleCode).isNull())
        faults << QStringLiteral("getModuleName answered");
    if (!database.getErrorText(ModuleCode | 0x401).isNull())
        faults << QStringLiteral("getErrorText answered");
    if (!database.queryErrorSubModules(ModuleCode).isEmpty())
        faults << QStringLiteral("queryErrorSubModules answered");
    if (!database.queryErrorModules().isEmpty())
        faults << QStringLiteral("queryErrorModules listed the module");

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

bool underValgrind()
{
    return qEnvironmentVariable("LD_PRELOAD").contains(QLatin1String("vgpreload"));
}

rlim_t currentAddressSpace()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return rlim_t(fields.value(0).toULongLong()) * rlim_t(sysconf(_SC_PAGESIZE));
}

// Runs work in a forked child whose address space is limited to its current
// size plus margin; returns the child's report, or a description of how it
// ended abnormally.
QString runLimited(const std::function<QString()>& work, rlim_t margin)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return QStringLiteral("pipe failed");
    const pid_t child = ::fork();
    if (child < 0)
        return QStringLiteral("fork failed");
    if (child == 0) {
        ::close(channel[0]);
        const rlimit limit{currentAddressSpace() + margin, currentAddressSpace() + margin};
        QByteArray report = setrlimit(RLIMIT_AS, &limit) == 0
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

} // namespace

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
#ifdef OXERR_RESERVES_ADDRESS_SPACE
    QSKIP("the sanitizer's shadow memory takes more address space than any limit allows");
#endif
    if (underValgrind())
        QSKIP("valgrind runs the program inside its own address space");
    QFETCH(QByteArray, payload);
    const QString path = installDamaged(payload);
    QVERIFY(!path.isEmpty());
    QCOMPARE(runLimited([&path] { return readDamaged(path); }, AddressSpaceMargin),
             QStringLiteral("ok"));
}

void TestBoundedMemory::limitCatchesAnAllocationFromAClaim()
{
#ifdef OXERR_RESERVES_ADDRESS_SPACE
    QSKIP("the sanitizer's shadow memory takes more address space than any limit allows");
#endif
    if (underValgrind())
        QSKIP("valgrind runs the program inside its own address space");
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
}

QTEST_GUILESS_MAIN(TestBoundedMemory)
#include "tst_boundedmemory.moc"
