// Saves never write outside the directory of the path they are given and
// never turn a special file into a catalogue. Whatever stands at the target
// path (a link to a file elsewhere, a dangling link, a link to a device, a
// device node, a FIFO, a socket, a directory) is refused with a message that
// names it, and afterwards is still exactly what it was; the file a link
// points to keeps its bytes, nothing appears outside, and no stand-in is
// left beside the target. The converter's two saves and the tool's compile
// and decompile are run against every kind of target.

#include "header/oxerrparseraccess.h"
#include "oxerrtestfiles.h"

#include <oxerr/oxerrheaderfileparser.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <thread>

#ifdef Q_OS_LINUX
#include <sys/inotify.h>

#include <poll.h>
#endif
#ifdef Q_OS_UNIX
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>
#else
// Windows has no resource limits: the test that sets one is skipped there.
using rlim_t = quint64;
#endif

namespace {

const QString ExampleHeader = QStringLiteral(OXERR_EXAMPLES_DIR "/axis_errors.h");
// The name the catalogue of the example header gets from compile. It is the code of the header's
// module, so it must change along with the example.
const QString CompiledName = QStringLiteral("0x00300000.err");
const QString HeaderName = QStringLiteral("axis_errors.h");
// The bytes of the file that links point to. A save that followed such a link would change them,
// and the comparisons would show it.
const QByteArray OutsideBytes = QByteArrayLiteral("a file outside the output directory\n");

// The two saves called in this process and the two tool commands; write() maps each value to its
// action and targetName() to the file it produces.
enum class Writer
{
    SaveBinaryFile,
    SaveHeaderFile,
    Compile,
    Decompile
};

// What the test places at the path before the save. LinkToDevice and DeviceNode differ in that the
// first is a link and must be refused as one, whatever it leads to.
enum class Target
{
    LinkToFileOutside,
    DanglingLink,
    LinkToDevice,
    DeviceNode,
    Fifo,
    Socket,
    Directory
};

// What describe() returns for a file with the three bytes "old", namely "file of 6f6c64". The
// tests use it to tell an untouched earlier file from a replaced one.
const QString OldBytes =
    QStringLiteral("file of ") + QString::fromLatin1(QByteArray("old").toHex());

// What a directory entry is, as lstat() tells it, with a link's target and a
// regular file's bytes: two equal descriptions mean an unchanged entry.
QString describe(const QString& path)
{
#ifndef Q_OS_UNIX
    // Windows: links, files and directories; it has no device nodes, FIFOs
    // or sockets in its file system.
    const QFileInfo info(path);
    // The link has to be tested first: exists() follows a link, so a dangling one would be taken
    // for a missing entry.
    if (info.isSymLink())
        return QStringLiteral("link to ") + info.symLinkTarget();
    if (!info.exists())
        return QStringLiteral("missing");
    // The condition here and the one at the end of the Unix branch share the return statement
    // after the #endif, so nothing may be put between them.
    if (info.isDir())
#else
    struct stat status;
    // lstat() looks at the entry itself; stat() would describe the file a link leads to.
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return QStringLiteral("missing");
    if (S_ISLNK(status.st_mode))
        return QStringLiteral("link to ") + QFile::symLinkTarget(path);
    // With the device numbers in the text, a node replaced by one for another device is noticed as
    // well.
    if (S_ISCHR(status.st_mode))
        return QStringLiteral("character device %1:%2")
            .arg(major(status.st_rdev))
            .arg(minor(status.st_rdev));
    if (S_ISBLK(status.st_mode))
        return QStringLiteral("block device");
    if (S_ISFIFO(status.st_mode))
        return QStringLiteral("FIFO");
    if (S_ISSOCK(status.st_mode))
        return QStringLiteral("socket");
    // The list of names includes hidden and system entries, so a leftover temporary file whose
    // name begins with a dot changes the description of the directory.
    if (S_ISDIR(status.st_mode))
#endif
        return QStringLiteral("directory of ") +
               QDir(path)
                   .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                   .join(QLatin1Char(','));
    // The special files have been dealt with above. Opening a FIFO here, for example, could block
    // until some process opened its other end.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("unreadable file");
    // The bytes are given as hex, so a description stays on one line whatever the file holds.
    return QStringLiteral("file of ") + QString::fromLatin1(file.readAll().toHex());
}

// Every entry below dir, described, one per line.
QString describeTree(const QString& dir)
{
    QStringList lines;
    // The iterator does not descend into linked directories, as FollowSymlinks is not set. The
    // System filter is needed for dangling links, FIFOs and sockets, which Qt leaves out of a
    // listing otherwise.
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Paths are written relative to dir, so "victim: file of ..." can be expected without
        // knowing the temporary directory.
        lines << QDir(dir).relativeFilePath(path) + QStringLiteral(": ") + describe(path);
    }
    // The iterator promises no order. Without sorting, two descriptions of the same tree might
    // differ.
    lines.sort();
    return lines.join(QLatin1Char('\n'));
}

#ifdef Q_OS_UNIX
// Leaves a socket entry at the path. Binding creates the entry, and it stays after the descriptor
// is closed. A false result makes the caller skip the case, since a long temporary path is enough
// to cause it.
bool bindSocket(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    // The comparison is >= and not >, which keeps one byte free for the terminating NUL; the
    // address was zeroed above, so that byte is already set.
    if (size_t(name.size()) >= sizeof address.sun_path)
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}
#endif

// Result of one save in a form that suits both the library and the tool, so that the tests can
// treat the four writers alike.
struct Outcome
{
    bool succeeded = false;
    // For the library it is the message the save has set. For the tool it is standard error, with
    // "exit N: " in front when the command failed.
    QString message;
};

// A QProcess whose child runs under a file-size limit (0: none).
class LimitedProcess : public QProcess
{
public:
    rlim_t fileSizeLimit = 0;

protected:
    // Called in the child between fork and exec, so the limit holds for the tool and not for the
    // test process, which has files of its own to write.
    void setupChildProcess() override
    {
#ifdef Q_OS_UNIX
        // With 0 the child keeps the limit it inherits from the test.
        if (fileSizeLimit) {
            // The soft and the hard limit are set to the same value, so the tool cannot raise its
            // own limit again unless it is privileged.
            const rlimit limit{fileSizeLimit, fileSizeLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
#endif
    }
};

} // namespace

// QFETCH and addColumn pass the values through QVariant, which needs the enums registered. The
// macro specializes a template and therefore has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Writer)
Q_DECLARE_METATYPE(Target)

class TestSaveTargets : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every row and not just before every test, so each row starts from the same tree.
    void init();

    void specialTargetsAreRefused_data();
    void specialTargetsAreRefused();
    void replacementKeepsPermissions_data();
    void replacementKeepsPermissions();
    void linksSwappedInDuringSavesAreNotWrittenThrough_data();
    void linksSwappedInDuringSavesAreNotWrittenThrough();
    void fixReplacesALinkFlippedInAtItsTarget();
    void listTargetsAreRefused_data();
    void listTargetsAreRefused();
    void signalsRemoveTemporaryFiles_data();
    void signalsRemoveTemporaryFiles();
    void staleTemporaryFilesAreReported();
    void toolRefusesControlCharactersInBaseNames_data();
    void toolRefusesControlCharactersInBaseNames();
    void toolReportsAFileSizeLimit_data();
    void toolReportsAFileSizeLimit();
    void toolReportsAFullDisk_data();
    void toolReportsAFullDisk();

private:
    QString path(const QString& relative) const { return m_root.filePath(relative); }
    QString targetName(Writer writer) const;
    Outcome write(Writer writer, rlim_t fileSizeLimit = 0);
    // The timeout is in milliseconds. It turns a tool that blocks, on a FIFO for instance, into a
    // failed outcome instead of a test that hangs.
    Outcome runTool(const QStringList& arguments, rlim_t fileSizeLimit = 0, int timeout = 60000);

    // One directory serves all rows: init() empties it and builds it up again.
    QTemporaryDir m_root;
};

void TestSaveTargets::init()
{
    QVERIFY(m_root.isValid());
    // This removes the root directory as well; the mkpath() calls below create it again along with
    // its parts. A link is removed as a link, so what it leads to is not touched.
    QDir(m_root.path()).removeRecursively();
    QVERIFY(QDir().mkpath(path(QStringLiteral("out"))));
    QVERIFY(QDir().mkpath(path(QStringLiteral("outside"))));
    QVERIFY(QDir().mkpath(path(QStringLiteral("source"))));
    QFile outside(path(QStringLiteral("outside/victim")));
    QVERIFY(outside.open(QIODevice::WriteOnly));
    QCOMPARE(outside.write(OutsideBytes), qint64(OutsideBytes.size()));
    outside.close();
    // The catalogue that decompile reads.
    OxErrHeaderFileParser parser;
    QString message;
    QVERIFY(parser.parseHeaderFile(ExampleHeader, message));
    QVERIFY(parser.saveBinaryFile(path(QStringLiteral("source/") + CompiledName), message));
}

QString TestSaveTargets::targetName(Writer writer) const
{
    return writer == Writer::SaveBinaryFile || writer == Writer::Compile ? CompiledName
                                                                         : HeaderName;
}

Outcome TestSaveTargets::runTool(const QStringList& arguments, rlim_t fileSizeLimit, int timeout)
{
#ifdef OXERR_TOOL_PATH
    LimitedProcess process;
    process.fileSizeLimit = fileSizeLimit;
    // The arguments use relative paths such as "out", and the tool repeats them in its messages.
    // The expected texts therefore hold no part of the temporary path.
    process.setWorkingDirectory(m_root.path());
    process.start(QStringLiteral(OXERR_TOOL_PATH), arguments);
    if (!process.waitForFinished(timeout)) {
        // The second wait collects the killed process; destroying a QProcess that still runs would
        // print a warning and wait by itself.
        process.kill();
        process.waitForFinished();
        return Outcome{false, QStringLiteral("the tool did not finish")};
    }
    // A death by a signal ends up here. That is how the file-size test would notice a tool killed
    // by SIGXFSZ instead of one that reports the failed write.
    if (process.exitStatus() != QProcess::NormalExit)
        return Outcome{false, QStringLiteral("the tool crashed")};
    const QString err = QString::fromUtf8(process.readAllStandardError());
    // The message is kept on success too, as warnings and the closing summary go to standard
    // error.
    if (process.exitCode() == 0)
        return Outcome{true, err};
    return Outcome{false, QStringLiteral("exit %1: ").arg(process.exitCode()) + err};
#else
    Q_UNUSED(arguments)
    Q_UNUSED(fileSizeLimit)
    Q_UNUSED(timeout)
    QSKIP("the tool is not built");
    return Outcome{};
#endif
}

Outcome TestSaveTargets::write(Writer writer, rlim_t fileSizeLimit)
{
    Outcome outcome;
    OxErrHeaderFileParser parser;
    QString message;
    switch (writer) {
    case Writer::SaveBinaryFile:
        // Messages of the parsing step go to a separate string, so outcome.message holds nothing
        // but what the save reported.
        parser.parseHeaderFile(ExampleHeader, message);
        outcome.succeeded =
            parser.saveBinaryFile(path(QStringLiteral("out/") + CompiledName), outcome.message);
        return outcome;
    case Writer::SaveHeaderFile:
        parser.parseBinaryFile(path(QStringLiteral("source/") + CompiledName), message);
        outcome.succeeded =
            parser.saveHeaderFile(path(QStringLiteral("out/") + HeaderName), outcome.message);
        return outcome;
    case Writer::Compile:
        return runTool(
            {QStringLiteral("compile"), QStringLiteral("-o"), QStringLiteral("out"), ExampleHeader},
            fileSizeLimit);
    case Writer::Decompile:
        // --force: an existing header that differs is replaced, not kept.
        return runTool({QStringLiteral("decompile"), QStringLiteral("--force"),
                        QStringLiteral("-o"), QStringLiteral("out"),
                        QStringLiteral("source/") + CompiledName},
                       fileSizeLimit);
    }
    // Reached only if the value is none of the enumerators; the untouched outcome then counts as a
    // failure.
    return outcome;
}

void TestSaveTargets::specialTargetsAreRefused_data()
{
    QTest::addColumn<Writer>("writer");
    QTest::addColumn<Target>("target");
    QTest::addColumn<QString>("refusal");

    // The rows are the product of both tables: 4 writers and 7 targets give 28. A new writer or
    // target needs one line here and a case in each switch that handles it.
    const struct
    {
        const char* name;
        Writer writer;
    } writers[] = {{"saveBinaryFile", Writer::SaveBinaryFile},
                   {"saveHeaderFile", Writer::SaveHeaderFile},
                   {"compile", Writer::Compile},
                   {"decompile", Writer::Decompile}};
    const struct
    {
        const char* name;
        Target target;
        const char* refusal;
    } targets[] = {
        {"link to a file outside", Target::LinkToFileOutside, "it is a symbolic link"},
        {"dangling link", Target::DanglingLink, "it is a symbolic link"},
        {"link to a device node", Target::LinkToDevice, "it is a symbolic link"},
        {"device node", Target::DeviceNode, "it is a device"},
        {"FIFO", Target::Fifo, "it is a FIFO"},
        {"socket", Target::Socket, "it is a socket"},
        {"directory", Target::Directory, "it is a directory"},
    };
    for (const auto& writer : writers) {
        for (const auto& target : targets) {
            // addRow() formats the name like printf(), for instance "compile, FIFO", so each
            // combination can be run by itself.
            QTest::addRow("%s, %s", writer.name, target.name)
                << writer.writer << target.target << QString::fromLatin1(target.refusal);
        }
    }
}

void TestSaveTargets::specialTargetsAreRefused()
{
    QFETCH(Writer, writer);
    QFETCH(Target, target);
    QFETCH(QString, refusal);

    const QString targetPath = path(QStringLiteral("out/") + targetName(writer));
    const QByteArray encoded = QFile::encodeName(targetPath);
#ifndef Q_OS_UNIX
    // QFile::link() makes a shortcut on Windows: a regular file of another
    // name (".lnk"), nothing at the target path.
    if (target == Target::LinkToFileOutside || target == Target::DanglingLink ||
        target == Target::LinkToDevice)
        QSKIP("Windows has no symbolic links that QFile::link() makes: it makes shortcuts");
    if (target == Target::DeviceNode)
        QSKIP("Windows has no device nodes in its file system");
    if (target == Target::Fifo)
        QSKIP("Windows has no FIFOs in its file system (its named pipes are not files)");
    if (target == Target::Socket)
        QSKIP("Windows has no Unix-domain sockets bound to a path of the file system");
    // The cases for links, nodes, FIFOs and sockets have been skipped above, so Directory is the
    // one that arrives here.
    QVERIFY(QDir().mkdir(targetPath));
    Q_UNUSED(encoded)
#else
    switch (target) {
    case Target::LinkToFileOutside:
        QVERIFY(QFile::link(path(QStringLiteral("outside/victim")), targetPath));
        break;
    // Nothing exists at "outside/created". A save that opened the link for writing would create
    // the file there, and the comparison of the trees would find it.
    case Target::DanglingLink:
        QVERIFY(QFile::link(path(QStringLiteral("outside/created")), targetPath));
        break;
    case Target::LinkToDevice:
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), targetPath));
        break;
    case Target::DeviceNode:
        // Without root mknod() is refused. The check after the next one covers systems where even
        // root may not create nodes, as in some containers.
        if (::geteuid() != 0)
            QSKIP("creating a device node needs root");
        if (::mknod(encoded.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            QSKIP("this system lets no device node be created here");
        break;
    // Nobody reads from this FIFO, so opening it for writing in the usual way would block. The
    // refusal has to come without such an open.
    case Target::Fifo:
        QCOMPARE(::mkfifo(encoded.constData(), 0600), 0);
        break;
    case Target::Socket:
        if (!bindSocket(targetPath))
            QSKIP("no socket can be bound at the target path");
        break;
    case Target::Directory:
        QVERIFY(QDir().mkdir(targetPath));
        break;
    }
#endif
    // Taken after the target is in place, so that the target belongs to what must remain
    // unchanged.
    const QString before = describeTree(m_root.path());
    // The device lies outside the tree, so it needs a description of its own. A save as root that
    // replaced it by a regular file would show up here.
    const QString deviceBefore = describe(QStringLiteral("/dev/null"));

    const Outcome outcome = write(writer);

    QVERIFY2(!outcome.succeeded, qPrintable(outcome.message));
    // The wording depends on the writer: saving a catalogue names the bare file name, while saving
    // a header repeats the path it was given, absolute in the direct call and relative from the
    // tool.
    QString expected;
    switch (writer) {
    case Writer::SaveBinaryFile:
    case Writer::Compile:
        expected = QStringLiteral("Failed to open file '%1'!, %2").arg(CompiledName, refusal);
        break;
    case Writer::SaveHeaderFile:
        expected =
            QStringLiteral("Failed to open file '%1' for writing!, %2").arg(targetPath, refusal);
        break;
    case Writer::Decompile:
        expected = QStringLiteral("Failed to open file '%1' for writing!, %2")
                       .arg(QStringLiteral("out/") + HeaderName, refusal);
        break;
    }
    // The tool puts the input file and ": error: " in front of the message and adds a summary
    // after it, so the text is searched for and not compared as a whole.
    if (writer == Writer::Compile || writer == Writer::Decompile)
        QVERIFY2(outcome.message.startsWith(QLatin1String("exit 1: ")) &&
                     outcome.message.contains(QStringLiteral(": error: ") + expected +
                                              QLatin1Char('\n')),
                 qPrintable(outcome.message));
    else
        QCOMPARE(outcome.message, expected);
    // The target, what a link names, the rest of the tree and the system's
    // /dev/null are all as they were; no stand-in is left in "out".
    QCOMPARE(describeTree(m_root.path()), before);
    QCOMPARE(describe(QStringLiteral("/dev/null")), deviceBefore);
}

// The modes 0640 and 0604 differ from what a usual umask such as 022 yields for a new file (0644),
// so a mode that was not carried over is noticed.
void TestSaveTargets::replacementKeepsPermissions_data()
{
    QTest::addColumn<Writer>("writer");
    QTest::addColumn<int>("existingMode"); // 0: no file before
    QTest::addColumn<bool>("othersFile");  // the existing file belongs to another user

    QTest::newRow("saveBinaryFile, new file") << Writer::SaveBinaryFile << 0 << false;
    QTest::newRow("saveBinaryFile, file of mode 0640") << Writer::SaveBinaryFile << 0640 << false;
    QTest::newRow("saveHeaderFile, new file") << Writer::SaveHeaderFile << 0 << false;
    QTest::newRow("saveHeaderFile, file of mode 0604") << Writer::SaveHeaderFile << 0604 << false;
    for (const auto& writer : {std::make_pair("saveBinaryFile", Writer::SaveBinaryFile),
                               std::make_pair("saveHeaderFile", Writer::SaveHeaderFile),
                               std::make_pair("compile", Writer::Compile),
                               std::make_pair("decompile", Writer::Decompile)}) {
        // With two different modes for a foreign file, a save that copied the mode would fail at
        // least one row: under umask 022 both must end as 0644.
        QTest::addRow("%s, another user's file of mode 0666", writer.first)
            << writer.second << 0666 << true;
        QTest::addRow("%s, another user's file of mode 0600", writer.first)
            << writer.second << 0600 << true;
    }
}

// A regular file is replaced by the new one, which keeps its mode when the
// file was the caller's own; a new file, and one that belonged to another
// user, get the mode any new file gets (0666 less the umask): the mode of a
// file someone else put there is no choice of the caller's.
void TestSaveTargets::replacementKeepsPermissions()
{
#ifndef Q_OS_UNIX
    QSKIP("Windows has no Unix permission bits to keep");
#else
    QFETCH(Writer, writer);
    QFETCH(int, existingMode);
    QFETCH(bool, othersFile);

    // Only root may give files away, so these rows are skipped for ordinary users.
    if (othersFile && ::geteuid() != 0)
        QSKIP("giving a file to another user needs root");

    const QString targetPath = path(QStringLiteral("out/") + targetName(writer));
    // The umask can be read only by setting it, so it is changed for a moment and put back at
    // once. The save must run under the original value.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    if (existingMode) {
        QFile old(targetPath);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        // chmod() sets the bits exactly as given; a mode passed when the file is created would be
        // reduced by the umask.
        QCOMPARE(::chmod(QFile::encodeName(targetPath).constData(), mode_t(existingMode)), 0);
        if (othersFile)
            QCOMPARE(::chown(QFile::encodeName(targetPath).constData(), 65534, 65534), 0);
    }
    const Outcome outcome = write(writer);
    QVERIFY2(outcome.succeeded, qPrintable(outcome.message));
    struct stat status;
    QCOMPARE(::lstat(QFile::encodeName(targetPath).constData(), &status), 0);
    QVERIFY(S_ISREG(status.st_mode));
    // After a foreign file was replaced, the entry belongs to the caller. That shows that a new
    // file took its place and the old one was not written over.
    QCOMPARE(status.st_uid, ::geteuid());
    // With umask 022 an own file of 0640 stays 0640; no earlier file gives 0666 & ~022 = 0644, and
    // so does another user's file of 0600.
    const int expectedMode = existingMode && !othersFile ? existingMode : int(0666 & ~mask);
    QCOMPARE(int(status.st_mode & 07777), expectedMode);
    // The listing includes hidden entries, so a temporary file left in the folder would make it
    // longer than the one name.
    QCOMPARE(QDir(path(QStringLiteral("out")))
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{targetName(writer)});
    // The mode alone could be right on a file that was not written at all, so the bytes must have
    // changed as well.
    QVERIFY(describe(targetPath) != OldBytes);
#endif
}

void TestSaveTargets::linksSwappedInDuringSavesAreNotWrittenThrough_data()
{
    QTest::addColumn<Writer>("writer");

    QTest::newRow("saveBinaryFile") << Writer::SaveBinaryFile;
    QTest::newRow("saveHeaderFile") << Writer::SaveHeaderFile;
}

// Another user who may write the output folder renames a link to a file of
// the caller's outside it over each stand-in the moment it is created. The
// saves write through the descriptor that created the stand-in, so the file
// outside keeps its bytes and its mode, however the race goes.
void TestSaveTargets::linksSwappedInDuringSavesAreNotWrittenThrough()
{
#ifndef Q_OS_LINUX
    QSKIP("the race is driven by inotify, which only Linux has");
#else
    QFETCH(Writer, writer);

    const QString victim = path(QStringLiteral("outside/victim"));
    // The file outside gets 0600 and the target below 0640. If a save set the mode through the
    // path instead of the descriptor, the 0640 would land on the file outside and be seen at the
    // end.
    QCOMPARE(::chmod(QFile::encodeName(victim).constData(), 0600), 0);
    const QByteArray out = QFile::encodeName(path(QStringLiteral("out")));
    // Non-blocking, so a read with nothing to fetch returns at once; the waiting is done by poll()
    // with a time limit.
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    QVERIFY(watch >= 0);
    // Only the creation of names is watched. A rename onto a name is another kind of event, so the
    // swap itself causes no further round.
    QVERIFY(::inotify_add_watch(watch, out.constData(), IN_CREATE) >= 0);
    // Shared between the two threads: the main one sets stop, and the other counts each link it
    // has put in place.
    std::atomic<bool> stop{false};
    std::atomic<int> swapped{0};
    std::thread attacker([&] {
        // The link is prepared in the same folder, so that the rename stays within one file system
        // and replaces the entry in a single step.
        const QByteArray link = out + "/.swap";
        const QByteArray target = QFile::encodeName(victim);
        // The buffer is read as inotify_event structures, so it needs their alignment; a plain
        // char array would not guarantee it.
        alignas(inotify_event) char events[4096];
        while (!stop.load()) {
            // Waits 20 ms at most, so that the thread looks at the stop flag again even when no
            // file is created.
            pollfd ready{watch, POLLIN, 0};
            if (::poll(&ready, 1, 20) <= 0)
                continue;
            const ssize_t got = ::read(watch, events, sizeof events);
            // One read can deliver several events of different length. A failed read returns -1,
            // and the loop is then not entered.
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                // The position moves on before any continue, or a skipped event would be read
                // again for ever. The length of an event includes its name with padding.
                at += ssize_t(sizeof(inotify_event) + event->len);
                if (event->len == 0 || std::strncmp(event->name, ".oxerr-", 7) != 0 ||
                    std::strlen(event->name) != 27)
                    continue;
                ::unlink(link.constData());
                if (::symlink(target.constData(), link.constData()) == 0 &&
                    ::rename(link.constData(), (out + '/' + event->name).constData()) == 0)
                    ++swapped;
            }
        }
    });
    const QString targetPath = path(QStringLiteral("out/") + targetName(writer));
    // The other thread will not win every time, so the save is repeated 200 times to make a swap
    // during a save likely.
    for (int run = 0; run < 200; ++run) {
        // The target exists, so a save also sets the stand-in's mode.
        QFile::remove(targetPath);
        QVERIFY(OxErrTest::writeFile(targetPath, "old"));
        QCOMPARE(::chmod(QFile::encodeName(targetPath).constData(), 0640), 0);
        // The outcome is not looked at, since a save may fail or succeed depending on when the
        // swap happens. What counts is the state of the file outside.
        write(writer);
    }
    // The thread has to be finished before the descriptor it polls is closed.
    stop.store(true);
    attacker.join();
    ::close(watch);
    // Without at least one swap the checks below would pass without having tested anything.
    QVERIFY(swapped.load() > 0);
    QCOMPARE(describe(victim),
             QStringLiteral("file of ") + QString::fromLatin1(OutsideBytes.toHex()));
    struct stat status;
    QCOMPARE(::stat(QFile::encodeName(victim).constData(), &status), 0);
    QCOMPARE(int(status.st_mode & 07777), 0600);
    // The whole folder is compared, so a new file beside the old one would be found as well.
    QCOMPARE(describeTree(path(QStringLiteral("outside"))),
             QStringLiteral("victim: file of ") + QString::fromLatin1(OutsideBytes.toHex()));
#endif
}

// fix -o writes as every other writing command does. Another user who may
// write the output folder flips a link to a file of the caller's outside it
// in and out at the target path, also after fix has looked at the path: the
// link is replaced or refused, never written through.
void TestSaveTargets::fixReplacesALinkFlippedInAtItsTarget()
{
#ifndef Q_OS_UNIX
    QSKIP("the race needs symbolic links that any process can rename over a file");
#else
    const QString victim = path(QStringLiteral("outside/victim"));
    QCOMPARE(::chmod(QFile::encodeName(victim).constData(), 0600), 0);
    const QByteArray out = QFile::encodeName(path(QStringLiteral("out")));
    const QByteArray target = out + "/axis_errors.h";
    std::atomic<bool> stop{false};
    std::atomic<int> flips{0};
    std::thread attacker([&] {
        const QByteArray link = out + "/.flip";
        const QByteArray outside = QFile::encodeName(victim);
        while (!stop.load()) {
            ::unlink(link.constData());
            if (::symlink(outside.constData(), link.constData()) == 0 &&
                ::rename(link.constData(), target.constData()) == 0)
                ++flips;
            std::this_thread::yield();
            ::unlink(target.constData());
        }
    });
    for (int run = 0; run < 100; ++run)
        runTool({QStringLiteral("fix"), QStringLiteral("-q"), QStringLiteral("-o"),
                 QStringLiteral("out"), ExampleHeader});
    stop.store(true);
    attacker.join();
    QVERIFY(flips.load() > 0);
    QCOMPARE(describeTree(path(QStringLiteral("outside"))),
             QStringLiteral("victim: file of ") + QString::fromLatin1(OutsideBytes.toHex()));
    struct stat status;
    QCOMPARE(::stat(QFile::encodeName(victim).constData(), &status), 0);
    QCOMPARE(int(status.st_mode & 07777), 0600);
#endif
}

void TestSaveTargets::listTargetsAreRefused_data()
{
    QTest::addColumn<Target>("target");
    QTest::addColumn<QString>("refusal");

    // The devices and the socket are not repeated for the list; the four kinds here need no
    // special rights.
    QTest::newRow("link to a file outside") << Target::LinkToFileOutside << "it is a symbolic link";
    QTest::newRow("dangling link") << Target::DanglingLink << "it is a symbolic link";
    QTest::newRow("FIFO") << Target::Fifo << "it is a FIFO";
    QTest::newRow("directory") << Target::Directory << "it is a directory";
}

// The list of --list is written as the catalogues are: what stands at its
// path is refused, never followed or waited on, and nothing is compiled.
void TestSaveTargets::listTargetsAreRefused()
{
    QFETCH(Target, target);
    QFETCH(QString, refusal);

    const QString listPath = path(QStringLiteral("out/written"));
#ifndef Q_OS_UNIX
    if (target == Target::LinkToFileOutside || target == Target::DanglingLink)
        QSKIP("Windows has no symbolic links that QFile::link() makes: it makes shortcuts");
    if (target == Target::Fifo)
        QSKIP("Windows has no FIFOs in its file system (its named pipes are not files)");
    QVERIFY(QDir().mkdir(listPath));
#else
    switch (target) {
    case Target::LinkToFileOutside:
        QVERIFY(QFile::link(path(QStringLiteral("outside/victim")), listPath));
        break;
    case Target::DanglingLink:
        QVERIFY(QFile::link(path(QStringLiteral("outside/created")), listPath));
        break;
    case Target::Fifo:
        QCOMPARE(::mkfifo(QFile::encodeName(listPath).constData(), 0600), 0);
        break;
    // Directory is the remaining kind in the table, so it is handled as the default.
    default:
        QVERIFY(QDir().mkdir(listPath));
        break;
    }
#endif
    const QString before = describeTree(m_root.path());
    // The shorter limit of 20 seconds is for the FIFO row, where a tool that opened the path in
    // the usual way would wait for a reader.
    const Outcome outcome =
        runTool({QStringLiteral("compile"), QStringLiteral("-o"), QStringLiteral("out"),
                 QStringLiteral("--list"), QStringLiteral("out/written"), ExampleHeader},
                0, 20000);
    // The message is compared as a whole, so there may be no line about a compiled header: the
    // list's path has to be refused before the work begins.
    QCOMPARE(outcome.message,
             QStringLiteral("exit 1: oxerr: cannot write the list of written files 'out/written': "
                            "%1\n")
                 .arg(refusal));
    // With the tree unchanged there is no catalogue in "out" either, although the header itself is
    // valid.
    QCOMPARE(describeTree(m_root.path()), before);
}

void TestSaveTargets::signalsRemoveTemporaryFiles_data()
{
    QTest::addColumn<int>("signal");

    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGTERM") << int(SIGTERM);
}

// A compile stopped by a signal while it waits for a header on standard
// input leaves the catalogue it finished and the list of the earlier run as
// they are, and no temporary file.
void TestSaveTargets::signalsRemoveTemporaryFiles()
{
#if !defined(OXERR_TOOL_PATH)
    QSKIP("the tool is not built");
#elif !defined(Q_OS_UNIX)
    QSKIP("Windows has no signals that one process sends another (kill); the tool handles none");
#else
    QFETCH(int, signal);

    const QString listPath = path(QStringLiteral("out/written"));
    // The list of an earlier run names another catalogue, so its content tells whether the
    // interrupted run has replaced it.
    QVERIFY(OxErrTest::writeFile(listPath, "out/0x00600000.err\n"));
    // The standard input of this process is left open and nothing is written to it, so the tool
    // waits at the "-" argument after it has finished the example header.
    QProcess process;
    process.setWorkingDirectory(m_root.path());
    process.start(QStringLiteral(OXERR_TOOL_PATH),
                  {QStringLiteral("compile"), QStringLiteral("-o"), QStringLiteral("out"),
                   QStringLiteral("--list"), QStringLiteral("out/written"), ExampleHeader,
                   QStringLiteral("-")});
    QVERIFY(process.waitForStarted());
    const QString catalogue = path(QStringLiteral("out/") + CompiledName);
    // The catalogue's appearance is the sign that the first header is done. The loop looks every
    // 50 ms and gives up after 600 * 50 ms = 30 seconds.
    for (int wait = 0; wait < 600 && !QFileInfo::exists(catalogue); ++wait)
        QTest::qWait(50);
    QVERIFY(QFileInfo::exists(catalogue));
    // The tool now reads standard input, which stays open.
    QTest::qWait(100);
    ::kill(pid_t(process.processId()), signal);
    QVERIFY(process.waitForFinished(10000));
    // QProcess reports CrashExit when a process was ended by a signal. The tool must therefore
    // really die of it after cleaning up, so that a calling shell sees the interruption, and not
    // leave with an ordinary exit code.
    QCOMPARE(process.exitStatus(), QProcess::CrashExit);
    // The extra parentheses keep the comma inside the braces from being taken as a separator of
    // the macro's arguments. The names are in the order in which the listing sorts them.
    QCOMPARE(QDir(path(QStringLiteral("out")))
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             (QStringList{CompiledName, QStringLiteral("written")}));
    QCOMPARE(OxErrTest::readFile(listPath), QByteArray("out/0x00600000.err\n"));
#endif
}

// A temporary file of a save that was killed is named by the next compile
// into the folder; files that merely look alike are not.
void TestSaveTargets::staleTemporaryFilesAreReported()
{
    // A name as the saves make it: sixteen lowercase hex digits. The next two files differ in one
    // point each, uppercase digits and eight digits instead of sixteen.
    const QString stale = QStringLiteral("out/.oxerr-0123456789abcdef.tmp");
    QVERIFY(OxErrTest::writeFile(path(stale), ""));
    QVERIFY(OxErrTest::writeFile(path(QStringLiteral("out/.oxerr-0123456789ABCDEF.tmp")), ""));
    QVERIFY(OxErrTest::writeFile(path(QStringLiteral("out/.oxerr-01234567.tmp")), ""));
    // A relative path: under Wine an absolute Unix path would name the
    // working directory's drive.
    QVERIFY(QFile::copy(ExampleHeader, path(QStringLiteral("source/") + HeaderName)));
    const Outcome outcome =
        runTool({QStringLiteral("compile"), QStringLiteral("-o"), QStringLiteral("out"),
                 QStringLiteral("source/") + HeaderName});
    QVERIFY2(outcome.succeeded, qPrintable(outcome.message));
    // The whole output is compared, so neither look-alike may be mentioned. The leftover is a
    // warning and not an error: the compile still succeeds, and the summary counts it.
    QCOMPARE(outcome.message,
             stale +
                 QStringLiteral(": warning: a temporary file left by an interrupted save; remove "
                                "it unless another oxerr run is writing into this folder\n"
                                "oxerr compile: 1 header compiled, 0 failed (1 warning)\n"));
}

void TestSaveTargets::toolRefusesControlCharactersInBaseNames_data()
{
    QTest::addColumn<QString>("baseName");
    QTest::addColumn<QString>("shown");

    // The NUL is added as a QChar, which keeps it apart from the literals, where the "o" or digits
    // after an escape would have to be watched. The message must show it as four visible
    // characters, \x00, and not stop there.
    QTest::newRow("NUL") << QStringLiteral("a") + QChar(0) + QStringLiteral("one")
                         << QStringLiteral("'a\\x00one'");
    QTest::newRow("NUL at the end")
        << QStringLiteral("axis") + QChar(0) << QStringLiteral("'axis\\x00'");
    QTest::newRow("line feed") << QStringLiteral("axis\nerrors")
                               << QStringLiteral("'axis\\x0aerrors'");
    // A raw escape character in the message could recolour the user's terminal. Shown as \x1b it
    // has no effect, and the "[31m" after it is plain text.
    QTest::newRow("escape") << QStringLiteral("\x1b[31maxis") << QStringLiteral("'\\x1b[31maxis'");
    QTest::newRow("delete") << QStringLiteral("axis\x7f") << QStringLiteral("'axis\\x7f'");
    // 0x85 lies in the second range of control characters, above ASCII, so a check for values
    // below 0x20 and 0x7F would miss it.
    QTest::newRow("C1 control") << QStringLiteral("axis") + QChar(0x85)
                                << QStringLiteral("'axis\\x85'");
}

// decompile takes the header's name from the catalogue: a control character
// in it is refused and nothing is written.
void TestSaveTargets::toolRefusesControlCharactersInBaseNames()
{
    QFETCH(QString, baseName);
    QFETCH(QString, shown);

    OxErrHeaderFileParser parser;
    QString message;
    QVERIFY(parser.parseHeaderFile(ExampleHeader, message));
    // The name is set directly in the parsed module, because a header file with such a name could
    // not be created on every system.
    OxErrParserAccess::module(parser).headerBaseName = baseName;
    QVERIFY(parser.saveBinaryFile(path(QStringLiteral("source/hostile.err")), message));

    const Outcome outcome = runTool({QStringLiteral("decompile"), QStringLiteral("-o"),
                                     QStringLiteral("out"), QStringLiteral("source/hostile.err")});
    QCOMPARE(outcome.message,
             QStringLiteral("exit 1: source/hostile.err: error: the catalogue's header name %1 is "
                            "no plain file name; nothing is written\n")
                 .arg(shown));
    // Nothing follows "of ", so the folder is empty and not even a temporary file was left.
    QCOMPARE(describe(path(QStringLiteral("out"))), QStringLiteral("directory of "));
}

void TestSaveTargets::toolReportsAFileSizeLimit_data()
{
    QTest::addColumn<Writer>("writer");
    QTest::addColumn<QString>("message");

    const QString compiled = QStringLiteral("out/") + CompiledName;
    const QString header = QStringLiteral("out/") + HeaderName;
    // The system's own words, in the locale the tool runs in too.
    const QString tooLarge = qt_error_string(EFBIG);
    QTest::newRow("compile") << Writer::Compile
                             << QStringLiteral("Failed to write file '%1'! (%2: %3)\n")
                                    .arg(CompiledName, compiled, tooLarge);
    QTest::newRow("decompile")
        << Writer::Decompile
        << QStringLiteral("Failed to write file '%1'! (%1: %2)\n").arg(header, tooLarge);
}

// Under a file-size limit the tool is not killed by SIGXFSZ: the write fails,
// the tool says so with the output path and the system's reason, and the
// earlier file stays.
void TestSaveTargets::toolReportsAFileSizeLimit()
{
#ifndef Q_OS_UNIX
    QSKIP("Windows has no file-size limit (setrlimit RLIMIT_FSIZE) to fill the disk with");
#else
    QFETCH(Writer, writer);
    QFETCH(QString, message);

    const QString targetPath = path(QStringLiteral("out/") + targetName(writer));
    QFile old(targetPath);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    // The limit of 64 bytes is below the size of either output, so the write breaks off. "File too
    // large" is the system's text for that error, which a process sees only if the signal does not
    // end it.
    const Outcome outcome = write(writer, 64);
    QVERIFY2(!outcome.succeeded && outcome.message.startsWith(QLatin1String("exit 1: ")) &&
                 outcome.message.contains(QStringLiteral(": error: ") + message),
             qPrintable(outcome.message));
    QCOMPARE(describeTree(path(QStringLiteral("out"))),
             targetName(writer) + QStringLiteral(": ") + OldBytes);
#endif
}

void TestSaveTargets::toolReportsAFullDisk_data()
{
    QTest::addColumn<Writer>("writer");

    QTest::newRow("compile") << Writer::Compile;
    QTest::newRow("decompile") << Writer::Decompile;
}

// On a full disk (a tmpfs of 64 KiB, filled) the tool names the system's
// reason, keeps the earlier file and leaves no stand-in.
void TestSaveTargets::toolReportsAFullDisk()
{
#ifndef Q_OS_LINUX
    QSKIP("the full disk is a tmpfs, which only Linux has");
#else
    QFETCH(Writer, writer);

    const QByteArray out = QFile::encodeName(path(QStringLiteral("out")));
    if (::geteuid() != 0 ||
        QProcess::execute(QStringLiteral("mount"),
                          {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                           QStringLiteral("size=64k"), QStringLiteral("tmpfs"),
                           QString::fromLocal8Bit(out)}) != 0)
        QSKIP("no tmpfs can be mounted here (mounting needs root and the right to mount)");
    const auto unmount = qScopeGuard(
        [&] { QProcess::execute(QStringLiteral("umount"), {QString::fromLocal8Bit(out)}); });
    const QString targetPath = path(QStringLiteral("out/") + targetName(writer));
    QVERIFY(OxErrTest::writeFile(targetPath, "old"));
    {
        QFile fill(path(QStringLiteral("out/fill")));
        QVERIFY(fill.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'f');
        while (fill.write(block) == block.size() && fill.flush()) {
        }
    }
    const QString before = describeTree(path(QStringLiteral("out")));
    const Outcome outcome = write(writer);
    const QString after = describeTree(path(QStringLiteral("out")));
    const QString shown =
        writer == Writer::Compile ? CompiledName : QStringLiteral("out/") + HeaderName;
    QVERIFY2(!outcome.succeeded &&
                 outcome.message.contains(
                     QStringLiteral(": error: Failed to write file '%1'! (out/%2: %3)\n")
                         .arg(shown, targetName(writer), qt_error_string(ENOSPC))),
             qPrintable(outcome.message));
    QCOMPARE(after, before);
#endif
}

// Needs no GUI application. The include after it brings in the meta-object code of the class
// above, which has to be compiled in this source file.
QTEST_GUILESS_MAIN(TestSaveTargets)
#include "tst_savetargets.moc"
