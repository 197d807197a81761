// What the tool costs on large and hostile inputs: memory bounded by a small
// multiple of the input (measured as the peak resident size of each run),
// memory that runs out ending a command with a message instead of an abort,
// and the installation read once however many codes a look-up diagnoses.

#include "oxerrtestsanitizers.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/inotify.h>
#endif

namespace {

struct Measured
{
    int status = -1; ///< exit status, -1 when the tool did not exit normally
    QByteArray out;
    QByteArray err;
    qint64 peakBytes = 0; ///< peak resident size
};

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file of size bytes that takes no room: zeros, read back from no disk.
bool makeSparse(const QString& path, qint64 size)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.resize(size);
}

// A header of one module with subModules sub-modules of entries errors each.
QByteArray bigHeader(int subModules, int entries)
{
    QByteArray text = "//**ModuleCode:0x00300000\n//**ModuleName:Big\n//**ErrBeginSubModules\n";
    for (int s = 1; s <= subModules; ++s)
        text += "//**Name:S" + QByteArray::number(s) + "\n#define S_" + QByteArray::number(s) +
                " 0x" + QByteArray::number(s << 10, 16) + '\n';
    text += "//**ErrEndSubModules\n";
    for (int s = 1; s <= subModules; ++s) {
        text += "//**ErrBeginErrorCodes:S_" + QByteArray::number(s) + '\n';
        for (int e = 1; e <= entries; ++e)
            text += "//**Text:t" + QByteArray::number(e) + "\n#define E_" + QByteArray::number(s) +
                    '_' + QByteArray::number(e) + " 0x" + QByteArray::number(e, 16) + '\n';
        text += "//**ErrEndErrorCodes\n";
    }
    return text;
}

} // namespace

class TestOxErrToolResources : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void boundedMemory_data();
    void boundedMemory();
    void memoryRunsOut();
    void unknownCodesReadTheInstallationOnce();

private:
    /// Runs the tool in the work directory with standard input from the
    /// file (or nothing), under an address-space limit when one is given.
    Measured run(const QStringList& arguments, const QString& input = QString(),
                 qint64 addressSpace = 0) const;

    QTemporaryDir m_work;
    qint64 m_bigCatalogueSize = 0;
    qint64 m_baseline = 0;
};

#ifdef Q_OS_UNIX
Measured TestOxErrToolResources::run(const QStringList& arguments, const QString& input,
                                     qint64 addressSpace) const
{
    Measured result;
    // Everything the child needs is made before the fork: after it, it only
    // makes system calls.
    const QByteArray tool = QByteArrayLiteral(OXERR_TOOL_PATH);
    QList<QByteArray> words{tool};
    for (const QString& argument : arguments)
        words << QFile::encodeName(argument);
    std::vector<char*> argv;
    for (QByteArray& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    const QByteArray directory = QFile::encodeName(m_work.path());
    const QByteArray in = input.isNull() ? QByteArray("/dev/null") : QFile::encodeName(input);
    const QByteArray outPath = QFile::encodeName(m_work.filePath("stdout"));
    const QByteArray errPath = QFile::encodeName(m_work.filePath("stderr"));

    const pid_t child = ::fork();
    if (child < 0)
        return result;
    if (child == 0) {
        const int inFd = ::open(in.constData(), O_RDONLY);
        const int outFd = ::open(outPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int errFd = ::open(errPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (::chdir(directory.constData()) != 0 || inFd < 0 || outFd < 0 || errFd < 0 ||
            ::dup2(inFd, 0) < 0 || ::dup2(outFd, 1) < 0 || ::dup2(errFd, 2) < 0)
            ::_exit(127);
        if (addressSpace > 0) {
            const struct rlimit limit = {rlim_t(addressSpace), rlim_t(addressSpace)};
            if (::setrlimit(RLIMIT_AS, &limit) != 0)
                ::_exit(127);
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    struct rusage usage = {};
    if (::wait4(child, &status, 0, &usage) != child)
        return result;
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Linux gives the peak in KiB.
    result.peakBytes = qint64(usage.ru_maxrss) * 1024;
    QFile out(m_work.filePath("stdout"));
    QFile err(m_work.filePath("stderr"));
    if (out.open(QIODevice::ReadOnly))
        result.out = out.readAll();
    if (err.open(QIODevice::ReadOnly))
        result.err = err.readAll();
    return result;
}
#else
Measured TestOxErrToolResources::run(const QStringList&, const QString&, qint64) const
{
    return Measured();
}
#endif

void TestOxErrToolResources::initTestCase()
{
#ifndef Q_OS_LINUX
    QSKIP("the peak resident size of a child is read from Linux's wait4()");
#endif
#ifdef OXERR_TEST_UNDER_SANITIZER
    QSKIP("a sanitizer's shadow memory and reservations hide what the tool itself uses");
#endif
    QVERIFY(m_work.isValid());
    // Over 4 MiB of catalogue: 128 sub-modules of 1,000 entries.
    QVERIFY(writeBytes(m_work.filePath("big.h"), bigHeader(128, 1000)));
    const Measured compiled = run({"compile", "-q", "-o", "big", "big.h"});
    QCOMPARE(compiled.err, QByteArray());
    QCOMPARE(compiled.status, 0);
    m_bigCatalogueSize = QFileInfo(m_work.filePath("big/0x00300000.err")).size();
    QVERIFY(m_bigCatalogueSize > (4 << 20));

    // What the tool takes to start and read a small catalogue.
    QVERIFY(writeBytes(m_work.filePath("small.h"), bigHeader(1, 10)));
    const Measured small = run({"compile", "-q", "-o", "small", "small.h"});
    QCOMPARE(small.status, 0);
    const Measured baseline = run({"dump", "--json", "small/0x00300000.err"});
    QCOMPARE(baseline.status, 0);
    m_baseline = baseline.peakBytes;
    QVERIFY(m_baseline > 0);

    // A header of the big catalogue's name, huge and of other content.
    QVERIFY(QFile::copy(m_work.filePath("big/0x00300000.err"), m_work.filePath("big.err")));
    QVERIFY(QDir(m_work.path()).mkpath("existing"));
    QVERIFY(makeSparse(m_work.filePath("existing/big.h"), qint64(256) << 20));
}

void TestOxErrToolResources::boundedMemory_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("err");
    // The peak allowed above the baseline, in multiples of the catalogue's size.
    QTest::addColumn<int>("factor");

    // The catalogue read into the converter's maps takes about five times
    // its size; the output may add no copy of everything.
    QTest::newRow("dump") << QStringList{"dump", "big.err"} << 0 << QByteArray() << 10;
    QTest::newRow("dump --json") << QStringList{"dump", "--json", "big.err"} << 0 << QByteArray()
                                 << 10;
    QTest::newRow("decompile") << QStringList{"decompile", "-o", "fresh", "big.err"} << 0
                               << QByteArray() << 10;
    // The existing header is compared as the new one is made, and read no
    // further than the new one's size.
    QTest::newRow("decompile beside a huge header")
        << QStringList{"decompile", "-o", "existing", "big.err"} << 1
        << QByteArray("existing/big.h: error: exists and differs from the header made from "
                      "big.err; it is kept (--force replaces it)\n")
        << 10;
}

void TestOxErrToolResources::boundedMemory()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QByteArray, err);
    QFETCH(int, factor);

    const Measured measured = run(arguments);
    QCOMPARE(measured.err, err);
    QCOMPARE(measured.status, status);
    const qint64 allowed = m_baseline + factor * m_bigCatalogueSize;
    QVERIFY2(measured.peakBytes <= allowed, qPrintable(QStringLiteral("peak %1 MiB, allowed %2 MiB")
                                                           .arg(measured.peakBytes >> 20)
                                                           .arg(allowed >> 20)));
}

// An endless line of codes outgrows any memory: under an address-space
// limit the look-up stops with a message and status 2, and does not abort.
void TestOxErrToolResources::memoryRunsOut()
{
    QVERIFY(makeSparse(m_work.filePath("endless"), qint64(1) << 30));
    const Measured measured =
        run({"lookup", "-"}, m_work.filePath("endless"), m_baseline + (qint64(256) << 20));
    QCOMPARE(measured.err, QByteArray("oxerr lookup: not enough memory; the command stopped, "
                                      "and what it wrote before may be incomplete\n"));
    QCOMPARE(measured.status, 2);
}

// Each unknown code of a module that is not installed is explained from the
// installed files; they are read for the first such code only.
void TestOxErrToolResources::unknownCodesReadTheInstallationOnce()
{
#ifdef Q_OS_LINUX
    const QString base = m_work.filePath("installed/base");
    QVERIFY(QDir().mkpath(base));
    QVERIFY(QFile::copy(m_work.filePath("small/0x00300000.err"), base + "/0x00300000.err"));
    QVERIFY(QFile::copy(m_work.filePath("small/0x00300000.err"), base + "/other.err"));
    QVERIFY(writeBytes(base + "/0x00400000.err", "damaged"));
    // An empty "appl": a folder named on the command line must exist.
    QVERIFY(QDir().mkpath(m_work.filePath("installed/appl")));

    // The opens of each file of base while the tool runs.
    const auto opens = [&](const QStringList& codes) {
        QMap<QString, int> result;
        const int watch = ::inotify_init1(IN_NONBLOCK);
        if (watch < 0 ||
            ::inotify_add_watch(watch, QFile::encodeName(base).constData(), IN_OPEN) < 0)
            return result;
        const Measured measured = run(
            QStringList{"lookup", "--base", "installed/base", "--appl", "installed/appl"} + codes);
        result.insert("status", measured.status);
        alignas(struct inotify_event) char buffer[65536];
        for (;;) {
            const ssize_t got = ::read(watch, buffer, sizeof buffer);
            if (got <= 0)
                break;
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const struct inotify_event*>(buffer + at);
                if (event->len > 0)
                    ++result[QString::fromLocal8Bit(event->name)];
                at += ssize_t(sizeof(struct inotify_event) + event->len);
            }
        }
        ::close(watch);
        return result;
    };
    const QMap<QString, int> once = opens({"0x600001"});
    QCOMPARE(once.value("status"), 1);
    QVERIFY2(once.value("0x00400000.err") > 0, "the damaged file was never read");
    QStringList many;
    for (int code = 1; code <= 40; ++code)
        many << QStringLiteral("0x%1").arg(0x600000 + code, 0, 16)
             << QStringLiteral("0x%1").arg(0x700000 + code, 0, 16);
    QCOMPARE(opens(many), once);
#else
    QSKIP("the opens of a file are counted with Linux's inotify");
#endif
}

QTEST_GUILESS_MAIN(TestOxErrToolResources)
#include "tst_oxerrtoolresources.moc"
