// The stand-in utility library: the binary-file container's layout and the
// files it refuses, and the search of the named file locations.

#include <oxhmibinaryfile.h>
#include <oxhmifileaccessqt.h>

#include "oxerrtestfiles.h"
#include "oxerrtestnoblock.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

using OxErrTest::bytesFromHex;
using OxErrTest::readFile;
using OxErrTest::writeFile;

// Magic "OXHMIBIN", file type 0x00455353, version 1.0, identification "id",
// then a payload of one 32-bit integer 0x01020304.
const char ExampleFile[] = "4F58484D4942494E 00455353 00000001 00000000 00000002 6964 01020304";

} // namespace

// Checks the binary container byte by byte and by the files its reader refuses, then the lookup of
// files by location name. Container tests write raw bytes or a whole container and open them with
// OxHmiBinaryFile; lookup tests place small files in numbered directories and ask
// OxHmiFileAccessQt. The tests share one temporary root and the process's environment and current
// directory, so init() rebuilds the directories and variables and cleanup() resets what the next
// test could notice.
class TestUtility : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void containerLayout();
    void containerRefused_data();
    void containerRefused();
    void openModes();
    void readingRefusesWhatIsNoRegularFile_data();
    void readingRefusesWhatIsNoRegularFile();

    void searchFile_data();
    void searchFile();
    void refusedNames_data();
    void refusedNames();
    void unknownLocation_data();
    void unknownLocation();
    void wildcardListing();
    void unsetAndEmptyVariable();

private:
    // Lives as long as the test object, and init() empties just d0 to d2 in it. Files put directly
    // into the root, such as refused.bin, stay there for later tests.
    QTemporaryDir m_root;
    // Taken by init() and put back by cleanup(), since some tests change the current directory to
    // the root.
    QString m_savedCurrent;
    QString dir(int index) const { return m_root.filePath(QStringLiteral("d%1").arg(index)); }
};

// QtTest calls this before each test function and again for each data row, so a row does not see
// files that an earlier row put into d0 to d2.
void TestUtility::init()
{
    QVERIFY(m_root.isValid());
    for (int i = 0; i < 3; ++i) {
        QDir(dir(i)).removeRecursively();
        QVERIFY(QDir().mkpath(dir(i)));
    }
    // "base" searches d0, d1, d2; "appl" the same directories the other way
    // round.
    qputenv("OXHMI_LOCATION_BASE",
            QStringList{dir(0), dir(1), dir(2)}.join(QDir::listSeparator()).toLocal8Bit());
    // The reversed order makes an index depend on the location: d2 is index 2 in "base" but index
    // 0 in "appl".
    qputenv("OXHMI_LOCATION_APPL",
            QStringList{dir(2), dir(1), dir(0)}.join(QDir::listSeparator()).toLocal8Bit());
    m_savedCurrent = QDir::currentPath();
}

// QtTest calls this after a failed check too, which a reset at the end of a test function would
// miss.
void TestUtility::cleanup()
{
    qunsetenv("OXHMI_LOCATION_BASE");
    qunsetenv("OXHMI_LOCATION_APPL");
    QDir::setCurrent(m_savedCurrent);
}

// Writes one container and compares it with the expected bytes, then reads it back through a
// second object that knows nothing of the values written.
void TestUtility::containerLayout()
{
    QTemporaryDir work;
    const QString path = work.filePath(QStringLiteral("layout.bin"));
    {
        OxHmiBinaryFile file(path, "id");
        // Constructing the object must not touch the disk; the file appears through open() and
        // close().
        QVERIFY(!QFile::exists(path));
        file.fileType(0x00455353);
        file.majorVersion(1);
        file.minorVersion(0);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The stream is big-endian, so this adds the bytes 01 02 03 04, the tail of ExampleFile.
        file.dataStream() << qint32(0x01020304);
        file.close();
        // close() itself gives no result here, so success is asked for afterwards, while the
        // object still exists.
        QVERIFY(file.closeSucceeded());
    }
    // Hex with blanks makes a differing byte easy to find in the failure message. The whole file
    // has 30 bytes: 8 of magic, four integers of 4, 2 of identification and 4 of payload.
    QCOMPARE(readFile(path).toHex(' '), bytesFromHex(ExampleFile).toHex(' '));
    QCOMPARE(QDir(work.path()).entryList(QDir::Files), QStringList{QStringLiteral("layout.bin")});

    // The identification passed here differs from the stored one on purpose: reading accepts the
    // file all the same and reports "id", the value from the file.
    OxHmiBinaryFile file(path, "other");
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.fileType(), 0x00455353);
    QCOMPARE(file.majorVersion(), 1);
    QCOMPARE(file.minorVersion(), 0);
    QCOMPARE(file.identification(), QByteArray("id"));
    QCOMPARE(file.dataStream().byteOrder(), QDataStream::BigEndian);
    QCOMPARE(file.dataStream().version(), int(QDataStream::Qt_4_8));
    qint32 payload = 0;
    file.dataStream() >> payload;
    QCOMPARE(payload, qint32(0x01020304));
    QCOMPARE(file.dataStream().status(), QDataStream::Ok);
    // Being at the end after one integer shows that open() consumed exactly the header and left
    // the stream at the first payload byte.
    QVERIFY(file.dataStream().atEnd());
    file.close();
    QVERIFY(file.closeSucceeded());
}

// Each row damages one part of the valid example. Its offsets are: magic 0 to 7, file type 8 to
// 11, major version 12 to 15, minor version 16 to 19, identification length 20 to 23,
// identification 24 and 25, payload 26 to 29.
void TestUtility::containerRefused_data()
{
    QTest::addColumn<QByteArray>("contents");

    const QByteArray example = bytesFromHex(ExampleFile);
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("text file") << QByteArray("#define AXIS_OK 0\n");
    // mid(8) keeps everything behind the magic, so the wrong last letter, M for N, is the sole
    // reason to refuse.
    QTest::newRow("other magic") << QByteArray("OXHMIBIM").append(example.mid(8));
    QTest::newRow("magic in lower case") << QByteArray("oxhmibin").append(example.mid(8));
    QTest::newRow("magic only") << example.left(8);
    // Ten bytes are the magic and two of the four bytes of the file type.
    QTest::newRow("cut inside the file type") << example.left(10);
    QTest::newRow("cut after the minor version") << example.left(20);
    QTest::newRow("cut inside the identification length") << example.left(22);
    // The length field says 2, but just one byte of the identification is left.
    QTest::newRow("cut inside the identification") << example.left(25);
    QByteArray longer = example;
    // Nine bytes are announced and six follow, the two of the identification and the four of the
    // payload. A reader that took what it got would swallow the payload.
    longer.replace(20, 4, bytesFromHex("00000009"));
    QTest::newRow("identification length beyond the end") << longer;
    QByteArray bogus = example;
    // As a signed number this length is -1, and QDataStream uses the same value to mark a null
    // QByteArray, so it could pass for an empty identification.
    bogus.replace(20, 4, bytesFromHex("FFFFFFFF"));
    QTest::newRow("identification length 0xFFFFFFFF") << bogus;
    // 0x00011170 is 70000, and 70006 bytes follow the length field. The data is therefore long
    // enough, and the refusal must come from the size limit, not from a short read.
    QByteArray large = example + QByteArray(70000, 'x');
    large.replace(20, 4, bytesFromHex("00011170"));
    QTest::newRow("identification longer than 64 KiB") << large;
}

void TestUtility::containerRefused()
{
    QFETCH(QByteArray, contents);

    const QString path = m_root.filePath(QStringLiteral("refused.bin"));
    QVERIFY(writeFile(path, contents));
    OxHmiBinaryFile file(path, "id");
    QVERIFY(!file.open(QIODevice::ReadOnly));
    // The name stays available after a refusal, so a caller can still say which file was meant.
    QCOMPARE(file.fileName(), path);
}

// The file is a valid container, so where opening it fails, the mode or the state of the object is
// the reason and not the contents.
void TestUtility::openModes()
{
    const QString path = m_root.filePath(QStringLiteral("modes.bin"));
    QVERIFY(writeFile(path, bytesFromHex(ExampleFile)));

    OxHmiBinaryFile readWrite(path, "id");
    QVERIFY(!readWrite.open(QIODevice::ReadWrite));
    OxHmiBinaryFile missing(m_root.filePath(QStringLiteral("missing.bin")), "id");
    QVERIFY(!missing.open(QIODevice::ReadOnly));
    OxHmiBinaryFile directory(m_root.path(), "id");
    QVERIFY(!directory.open(QIODevice::ReadOnly));
    // Writing is tried as well, because a directory must be refused in both directions.
    QVERIFY(!directory.open(QIODevice::WriteOnly));
    OxHmiBinaryFile noDirectory(m_root.filePath(QStringLiteral("none/x.bin")), "id");
    QVERIFY(!noDirectory.open(QIODevice::WriteOnly));
    QCOMPARE(noDirectory.fileName(), m_root.filePath(QStringLiteral("none/x.bin")));

    // A failed open leaves no trace on the next one.
    OxHmiBinaryFile retry(path, "id");
    // Append is refused like ReadWrite. The same object must then open for reading with a clean
    // stream status, and refuse a second open while it is still open.
    QVERIFY(!retry.open(QIODevice::Append));
    QVERIFY(retry.open(QIODevice::ReadOnly));
    QCOMPARE(retry.dataStream().status(), QDataStream::Ok);
    QVERIFY(!retry.open(QIODevice::ReadOnly));
}

void TestUtility::readingRefusesWhatIsNoRegularFile_data()
{
    QTest::addColumn<QString>("kind");

    QTest::newRow("FIFO") << QStringLiteral("fifo");
    QTest::newRow("link to a FIFO") << QStringLiteral("link to fifo");
    QTest::newRow("character device") << QStringLiteral("device");
    QTest::newRow("directory") << QStringLiteral("directory");
}

// Opening for reading never waits: a FIFO without a writer, also behind a
// link, is refused at once like any other file that is not regular.
void TestUtility::readingRefusesWhatIsNoRegularFile()
{
#ifndef Q_OS_UNIX
    QSKIP("Windows has no FIFOs in its directories");
#else
    QFETCH(QString, kind);

    QTemporaryDir work;
    const QString fifo = work.filePath(QStringLiteral("fifo"));
    // Mode 0600 gives the owner both rights, so a refusal cannot be put down to missing
    // permission.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QString path = fifo;
    if (kind == QLatin1String("link to fifo")) {
        // Opening follows the link, so the kind of the target has to decide, even when the link
        // has the name of an ordinary .err file.
        path = work.filePath(QStringLiteral("0x00300000.err"));
        QVERIFY(QFile::link(fifo, path));
    } else if (kind == QLatin1String("device")) {
        // Reading this device ends at once instead of waiting, so it covers the refusal of a file
        // that is not regular apart from the blocking case.
        path = QStringLiteral("/dev/null");
    } else if (kind == QLatin1String("directory")) {
        path = work.path();
    }
    // Returns true when the open is refused. A plain blocking open of a FIFO for reading waits for
    // a writer, so the check is handed to runWithoutBlocking() instead of being called directly.
    const auto refused = [&] {
        OxHmiBinaryFile file(path, "id");
        return !file.open(QIODevice::ReadOnly);
    };
    QCOMPARE(OxErrTest::runWithoutBlocking(refused), OxErrTest::ChildEnd::Passed);
#endif
}

// Paths in "files" and "found" lack the leading d: "1/0x00300000.err" means d1/0x00300000.err, and
// a trailing slash asks for a directory. "index" is the position in the location's search list,
// not the number in the directory's name, and -1 means not found.
void TestUtility::searchFile_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("found");

    const QString name = QStringLiteral("0x00300000");
    const QStringList both{QStringLiteral("1/0x00300000.err"), QStringLiteral("2/0x00300000.err")};
    QTest::newRow("first directory that holds it")
        << both << "base" << name << 1 << "1/0x00300000.err";
    // Both d1 and d2 hold the file. "appl" starts with d2, so the answer is index 0, where "base"
    // gives index 1 for d1.
    QTest::newRow("appl searches in its own order")
        << both << "appl" << name << 0 << "2/0x00300000.err";
    QTest::newRow("name before name.err")
        << QStringList{QStringLiteral("0/0x00300000"), QStringLiteral("0/0x00300000.err")} << "base"
        << name << 0 << "0/0x00300000";
    // The directories are the outer loop and the two spellings the inner one: d1 comes before d2
    // in "base", so its name.err wins over the exact name in d2.
    QTest::newRow("name.err in an earlier directory before name in a later one")
        << QStringList{QStringLiteral("2/0x00300000"), QStringLiteral("1/0x00300000.err")} << "base"
        << name << 1 << "1/0x00300000.err";
    QTest::newRow("full name given")
        << both << "base" << QStringLiteral("0x00300000.err") << 1 << "1/0x00300000.err";
    // d0 has directories under both spellings. The search must pass over them and go on to d2,
    // index 2.
    QTest::newRow("a directory of that name is no file")
        << QStringList{QStringLiteral("0/0x00300000/"), QStringLiteral("0/0x00300000.err/"),
                       QStringLiteral("2/0x00300000.err")}
        << "base" << name << 2 << "2/0x00300000.err";
    QTest::newRow("not there") << both << "base" << QStringLiteral("0x00400000") << -1 << "";
#ifdef Q_OS_WIN
    // As the file system tells: Windows's names are case-insensitive.
    QTest::newRow("names are case-insensitive") << QStringList{QStringLiteral("0/0X00300000.ERR")}
                                                << "base" << name << 0 << "0/0x00300000.err";
#else
    QTest::newRow("names are case-sensitive")
        << QStringList{QStringLiteral("0/0X00300000.ERR")} << "base" << name << -1 << "";
#endif
}

void TestUtility::searchFile()
{
    QFETCH(QStringList, files);
    QFETCH(QString, location);
    QFETCH(QString, name);
    QFETCH(int, index);
    QFETCH(QString, found);

    for (const QString& file : files) {
        const QString path = m_root.filePath(QLatin1Char('d') + file);
        if (path.endsWith(QLatin1Char('/')))
            QVERIFY(QDir().mkpath(path));
        else
            QVERIFY(writeFile(path, "x"));
    }
    // The marker shows whether the search wrote to its output: after a miss the caller's path must
    // be unchanged.
    QString path = QStringLiteral("untouched");
    QCOMPARE(OxHmiFileAccessQt().searchFile(name, location, path), long(index));
    QCOMPARE(path, found.isEmpty() ? QStringLiteral("untouched")
                                   : m_root.filePath(QLatin1Char('d') + found));
    if (index >= 0)
        QVERIFY(OxHmiBinaryFile(path, "id").fileName() == path && QFile::exists(path));
}

// None of these is a bare file name. The absolute row can use m_root because the member exists
// before QtTest asks for the data.
void TestUtility::refusedNames_data()
{
    QTest::addColumn<QString>("name");

    QTest::newRow("empty") << QString();
    QTest::newRow(".") << QStringLiteral(".");
    QTest::newRow("..") << QStringLiteral("..");
    QTest::newRow("slash") << QStringLiteral("d1/x");
    QTest::newRow("backslash") << QStringLiteral("d1\\x");
    QTest::newRow("parent") << QStringLiteral("../d1/x");
    QTest::newRow("absolute") << m_root.filePath(QStringLiteral("d1/x"));
}

void TestUtility::refusedNames()
{
    QFETCH(QString, name);

    // Every name here would reach an existing file if it were joined to a
    // directory of "base".
    QVERIFY(writeFile(dir(1) + QStringLiteral("/x"), "x"));
    // The search also tries the name with .err added, so that spelling has to exist too; otherwise
    // a miss would prove nothing for it.
    QVERIFY(writeFile(dir(1) + QStringLiteral("/x.err"), "x"));
#ifndef Q_OS_WIN
    // On Windows the backslash separates directories: d1\x is d1/x there.
    QVERIFY(writeFile(dir(0) + QStringLiteral("/d1\\x"), "x"));
#endif
    // These are the names that arise when .err is added to the empty name, to "." and to "..".
    for (const char* name : {".err", "..err", "...err"})
        QVERIFY(writeFile(m_root.filePath(QLatin1String(name)), "x"));
    // The root joins the list so that "d1/x" would lead to a file from there, while "../d1/x"
    // would do so from d0.
    qputenv("OXHMI_LOCATION_BASE",
            QStringList{dir(0), m_root.path(), dir(1)}.join(QDir::listSeparator()).toLocal8Bit());

    QString path = QStringLiteral("untouched");
    QCOMPARE(OxHmiFileAccessQt().searchFile(name, QStringLiteral("base"), path), -1L);
    QCOMPARE(path, QStringLiteral("untouched"));
}

void TestUtility::unknownLocation_data()
{
    QTest::addColumn<QString>("location");

    // Location names are case-sensitive: "BASE" is not "base", although the variable's name is in
    // upper case.
    QTest::newRow("upper case") << QStringLiteral("BASE");
    QTest::newRow("other name") << QStringLiteral("data");
    QTest::newRow("empty") << QString();
}

void TestUtility::unknownLocation()
{
    QFETCH(QString, location);

    QVERIFY(writeFile(dir(0) + QStringLiteral("/0x00300000.err"), "x"));
    // Both ways by which a known location finds its directories are laid out for "data": a
    // variable of the matching name and a directory below the current one. Neither may make it a
    // location.
    qputenv("OXHMI_LOCATION_DATA", dir(0).toLocal8Bit());
    QDir::setCurrent(m_root.path());
    QVERIFY(QDir().mkpath(QStringLiteral("data")));
    QVERIFY(writeFile(QStringLiteral("data/0x00300000.err"), "x"));

    const OxHmiFileAccessQt access;
    QString path = QStringLiteral("untouched");
    QCOMPARE(access.searchFile(QStringLiteral("0x00300000"), location, path), -1L);
    QCOMPARE(path, QStringLiteral("untouched"));
    QStringList list;
    QCOMPARE(access.searchFileLocationsWithWildcards(QStringLiteral("*.err"), location, list), 0L);
    QCOMPARE(list, QStringList());
    QCOMPARE(OxHmiFileAccessQt::locationDirectories(location), QStringList());
    // cleanup() does not know this variable, so it is removed here.
    qunsetenv("OXHMI_LOCATION_DATA");
}

void TestUtility::wildcardListing()
{
    // Of these, x.txt and a.err.bak do not match the pattern, .h.err is hidden, and A.ERR differs
    // in case. On Windows A.ERR is the same file as a.err, so the expected list holds there too.
    for (const char* name : {"b.err", "a.err", "C.err", "x.txt", "A.ERR", "a.err.bak", ".h.err"})
        QVERIFY(writeFile(dir(0) + QLatin1Char('/') + QLatin1String(name), "x"));
    // A directory whose name matches must not be listed.
    QVERIFY(QDir().mkpath(dir(0) + QStringLiteral("/d.err")));
    // d1 stays empty and adds nothing. The two files are created in reverse order, so the result
    // must come from sorting.
    for (const char* name : {"z.err", "0.err"})
        QVERIFY(writeFile(dir(2) + QLatin1Char('/') + QLatin1String(name), "x"));

    // The entry shows that results are appended to the caller's list. The return value counts the
    // new ones alone: 5, while the list ends with 6.
    QStringList list{QStringLiteral("kept")};
    const long found = OxHmiFileAccessQt().searchFileLocationsWithWildcards(
        QStringLiteral("*.err"), QStringLiteral("base"), list);
    // Directory by directory; in each, sorted by name (upper case first).
    const QStringList expected{QStringLiteral("kept"),
                               dir(0) + QStringLiteral("/C.err"),
                               dir(0) + QStringLiteral("/a.err"),
                               dir(0) + QStringLiteral("/b.err"),
                               dir(2) + QStringLiteral("/0.err"),
                               dir(2) + QStringLiteral("/z.err")};
    QCOMPARE(list, expected);
    QCOMPARE(found, 5L);
}

// Goes through the states of the variable in turn: unset, set without any directory, and a list
// with gaps. The current directory stays at the root throughout, since the default and the
// relative entries depend on it.
void TestUtility::unsetAndEmptyVariable()
{
    // Unset: the directory of the location's name below the current one.
    QDir::setCurrent(m_root.path());
    QVERIFY(QDir().mkpath(QStringLiteral("base")));
    QVERIFY(QDir().mkpath(QStringLiteral("appl")));
    QVERIFY(writeFile(QStringLiteral("base/0x00300000.err"), "x"));
    QVERIFY(writeFile(QStringLiteral("appl/0x00400000.err"), "x"));
    qunsetenv("OXHMI_LOCATION_BASE");
    qunsetenv("OXHMI_LOCATION_APPL");

    const OxHmiFileAccessQt access;
    QString path;
    QCOMPARE(access.searchFile(QStringLiteral("0x00300000"), QStringLiteral("base"), path), 0L);
    // The default directory is reported as an absolute path, unlike a relative entry of the
    // variable further down.
    QCOMPARE(path, QDir(m_root.path()).filePath(QStringLiteral("base/0x00300000.err")));
    QCOMPARE(access.searchFile(QStringLiteral("0x00400000"), QStringLiteral("appl"), path), 0L);
    QCOMPARE(path, QDir(m_root.path()).filePath(QStringLiteral("appl/0x00400000.err")));
    // This file lies in the "appl" directory, so finding it here would mean that the two defaults
    // are mixed.
    QCOMPARE(access.searchFile(QStringLiteral("0x00400000"), QStringLiteral("base"), path), -1L);

#ifdef Q_OS_WIN
    // Windows keeps no empty variable: setting one to nothing removes it, and
    // the location is the default again.
    const QStringList unset = OxHmiFileAccessQt::locationDirectories(QStringLiteral("base"));
    qputenv("OXHMI_LOCATION_BASE", QByteArray());
    QCOMPARE(OxHmiFileAccessQt::locationDirectories(QStringLiteral("base")), unset);
    // A list of empty entries only is set, and names no directory.
    qputenv("OXHMI_LOCATION_BASE", QFile::encodeName(QDir::listSeparator()));
#else
    // Set but empty: no directory at all, not the default.
    qputenv("OXHMI_LOCATION_BASE", QByteArray());
#endif
    QCOMPARE(OxHmiFileAccessQt::locationDirectories(QStringLiteral("base")), QStringList());
    path.clear();
    // The file still lies in the default directory, so a miss shows that there is no fallback once
    // the variable is set.
    QCOMPARE(access.searchFile(QStringLiteral("0x00300000"), QStringLiteral("base"), path), -1L);
    QStringList list;
    QCOMPARE(access.searchFileLocationsWithWildcards(QStringLiteral("*.err"),
                                                     QStringLiteral("base"), list),
             0L);
    QCOMPARE(list, QStringList());

    // Empty entries of a list are skipped; relative ones stay relative.
    qputenv("OXHMI_LOCATION_BASE", QStringList{QString(), QString(), QStringLiteral("appl"),
                                               QString(), QStringLiteral("base"), QString()}
                                       .join(QDir::listSeparator())
                                       .toLocal8Bit());
    QCOMPARE(OxHmiFileAccessQt::locationDirectories(QStringLiteral("base")),
             (QStringList{QStringLiteral("appl"), QStringLiteral("base")}));
    // The index counts the entries that are kept: "base" is fifth in the raw list but second after
    // the empty ones are dropped, hence 1.
    QCOMPARE(access.searchFile(QStringLiteral("0x00300000"), QStringLiteral("base"), path), 1L);
    QCOMPARE(path, QStringLiteral("base/0x00300000.err"));
}

QTEST_GUILESS_MAIN(TestUtility)
#include "tst_utility.moc"
