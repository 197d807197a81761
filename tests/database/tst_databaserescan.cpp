// queryErrorModules: the rescan of both locations that empties the cache and
// refills it from every accepted catalogue.

#include "databasefixture.h"

#include <QtTest/QtTest>

using namespace DatabaseFixture;

namespace {

// Module 0x300000, sub-module 0x400 and number 1 within it: 0x300000 + 0x400 + 1.
const long AxisCode = 0x300401;
const QString AxisFile = QStringLiteral("0x00300000.err");

// Takes the list by value so it can be sorted in place. Sorting lets a comparison ignore the order
// in which a rescan happened to open the files.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

// Every test starts from an installation of its own, made by init, and puts catalogues into it.
// Where files are rewritten or removed after a database has read them, the old or the new text in
// an answer shows whether it came from the cache or from a fresh read.
class TestDatabaseRescan : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void sameModuleInBoth_data();
    void sameModuleInBoth();

    void sameDirectoryInBoth_data();
    void sameDirectoryInBoth();

    void removedBetweenRescans();
    void onDemandThenRescan();
    void moduleWithoutGlobalSubModule();

    void resultKeyOrder_data();
    void resultKeyOrder();

private:
    std::unique_ptr<Installation> m_installed;
};

void TestDatabaseRescan::init()
{
    // Qt Test calls init before each test function and each data row, so no catalogue written by
    // one row is there to answer in the next.
    m_installed = std::make_unique<Installation>();
    QVERIFY(m_installed->create());
    // Comes after create, and before any test constructs its database, so that lookups go to this
    // row's two directories.
    setLocations(m_installed->base, m_installed->appl);
}

void TestDatabaseRescan::sameModuleInBoth_data()
{
    QTest::addColumn<int>("applMinor");
    QTest::addColumn<int>("baseMinor");
    QTest::addColumn<QString>("answer");

    // Minor version of the file in each location; -1: no file there.
    QTest::newRow("both accepted, base wins") << 0 << 0 << QStringLiteral("Base axis");
    // Minor version 1 is refused, 0 is accepted. A refused file must not hide an accepted one in
    // the other location.
    QTest::newRow("appl refused") << 1 << 0 << QStringLiteral("Base axis");
    QTest::newRow("base refused") << 0 << 1 << QStringLiteral("Appl axis");
    QTest::newRow("appl only") << 0 << -1 << QStringLiteral("Appl axis");
    QTest::newRow("both refused") << 1 << 1 << QString();
}

void TestDatabaseRescan::sameModuleInBoth()
{
    QFETCH(int, applMinor);
    QFETCH(int, baseMinor);
    QFETCH(QString, answer);

    if (applMinor >= 0) {
        // Both payloads record the same module code, 0x300000, and differ in the module name only,
        // so the name in the answer tells which location won.
        QVERIFY(writeContainer(m_installed->appl + QLatin1Char('/') + AxisFile, FileType, 1,
                               applMinor, modulePayload(QStringLiteral("Appl axis"), 0x300000)));
    }
    if (baseMinor >= 0) {
        QVERIFY(writeContainer(m_installed->base + QLatin1Char('/') + AxisFile, FileType, 1,
                               baseMinor, modulePayload(QStringLiteral("Base axis"), 0x300000)));
    }

    OxErrDataBase database;
    QCOMPARE(mapLines(database.queryErrorModules()),
             answer.isNull() ? QStringList() : QStringList{QStringLiteral("3145728=") + answer});
    // The rescan left the winner in the cache.
    OpenWatch baseWatch(m_installed->base);
    // Both watches begin after the rescan, so they see only files opened by the question that
    // follows, none of those the rescan read.
    OpenWatch applWatch(m_installed->appl);
    QCOMPARE(database.getModuleName(AxisCode), answer);
    // Without an accepted file nothing is cached and the question may go to the disk, so only a
    // cached answer can be held to opening no file.
    if (answer.isNull() || !baseWatch.available())
        return;
    QCOMPARE(baseWatch.opened(), QStringList());
    QCOMPARE(applWatch.opened(), QStringList());
}

void TestDatabaseRescan::sameDirectoryInBoth_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("appl");

    // "d" is the directory of the catalogues, "e" an empty one.
    QTest::newRow("both name it") << QStringLiteral("d") << QStringLiteral("d");
    QTest::newRow("base names it twice, appl once") << QStringLiteral("d:d") << QStringLiteral("d");
    QTest::newRow("base names it twice, appl not") << QStringLiteral("d:d") << QStringLiteral("e");
}

void TestDatabaseRescan::sameDirectoryInBoth()
{
    QFETCH(QString, base);
    QFETCH(QString, appl);

    QVERIFY(QDir(m_installed->root.path()).mkdir(QStringLiteral("d")));
    QVERIFY(QDir(m_installed->root.path()).mkdir(QStringLiteral("e")));
    const QString d = m_installed->root.filePath(QStringLiteral("d"));
    for (const char* header : {"axis_errors.h", "spindle_errors.h", "plc_comm_errors.h"})
        QVERIFY(!compileHeader(examplePath(QLatin1String(header)), d).isEmpty());
    // Turns the short names of a row into a search path: "d:d" becomes the full path of d twice,
    // joined by the platform's list separator. The colon is only the notation of the rows.
    const auto expand = [this](const QString& list) {
        QStringList paths;
        for (const QString& name : list.split(QLatin1Char(':')))
            paths.append(m_installed->root.filePath(name));
        return paths.join(QDir::listSeparator());
    };
    setLocations(expand(base), expand(appl));
    // Placed after the catalogues are compiled, so that writing them is not counted as reading.
    OpenWatch watch(d);

    OxErrDataBase database;
    QCOMPARE(mapLines(database.queryErrorModules()),
             (QStringList{QStringLiteral("3145728=Axis control"),
                          QStringLiteral("4194304=Spindle control"),
                          QStringLiteral("83886080=PLC communication")}));
    // The cast keeps the 32 bits as a negative number where long has 64. Without bit 31 the code
    // is 0x05000020, which belongs to module 0x05000000.
    QCOMPARE(database.getErrorText(long(qint32(0x85000020u))),
             QStringLiteral("Protocol fault: unexpected telegram"));
    if (!watch.available())
        QSKIP("No inotify: how often a file was read cannot be observed here");
    // Each catalogue read once; "." counts the listings of the directory.
    QStringList opened = watch.opened();
    opened.removeAll(QStringLiteral("."));
    // A file read a second time would be listed twice and a file passed over would be missing, so
    // comparing the whole list rules out both.
    QCOMPARE(sorted(opened),
             (QStringList{QStringLiteral("0x00300000.err"), QStringLiteral("0x00400000.err"),
                          QStringLiteral("0x05000000.err")}));
}

void TestDatabaseRescan::removedBetweenRescans()
{
    const QString axis =
        compileHeader(examplePath(QStringLiteral("axis_errors.h")), m_installed->base);
    QVERIFY(!axis.isEmpty());
    QVERIFY(!compileText(moduleHeader(QStringLiteral("0x400000"), QStringLiteral("Spindle old")),
                         m_installed->base)
                 .isEmpty());

    OxErrDataBase database;
    QCOMPARE(mapLines(database.queryErrorModules()),
             (QStringList{QStringLiteral("3145728=Axis control"),
                          QStringLiteral("4194304=Spindle old")}));

    // The second rescan drops everything and reads what is there now.
    QVERIFY(QFile::remove(axis));
    QVERIFY(!compileText(moduleHeader(QStringLiteral("0x400000"), QStringLiteral("Spindle new")),
                         m_installed->base)
                 .isEmpty());
    QCOMPARE(mapLines(database.queryErrorModules()),
             QStringList{QStringLiteral("4194304=Spindle new")});
    QVERIFY(database.getModuleName(AxisCode).isNull());

    // Its codes are sought on demand again.
    QVERIFY(
        !compileHeader(examplePath(QStringLiteral("axis_errors.h")), m_installed->appl).isEmpty());
    // No rescan came in between, so the null answer given before must not have been kept: the file
    // now in the other location is found by the question itself.
    QCOMPARE(database.getModuleName(AxisCode), QStringLiteral("Axis control"));

    // With no catalogue left the cache ends empty.
    QVERIFY(QDir(m_installed->base).removeRecursively());
    QVERIFY(QDir(m_installed->appl).removeRecursively());
    QCOMPARE(mapLines(database.queryErrorModules()), QStringList());
    // Both modules were in the cache before this rescan, so null here shows that it dropped them
    // even though it found nothing to put in their place.
    QVERIFY(database.getModuleName(AxisCode).isNull());
    QVERIFY(database.getModuleName(0x400401).isNull());
}

void TestDatabaseRescan::onDemandThenRescan()
{
    QVERIFY(!compileText(moduleHeader(QStringLiteral("0x300000"), QStringLiteral("Old")),
                         m_installed->base)
                 .isEmpty());
    OxErrDataBase database;
    QCOMPARE(database.getModuleName(AxisCode), QStringLiteral("Old"));

    QVERIFY(!compileText(moduleHeader(QStringLiteral("0x300000"), QStringLiteral("New")),
                         m_installed->base)
                 .isEmpty());
    QCOMPARE(database.getModuleName(AxisCode), QStringLiteral("Old"));
    QCOMPARE(mapLines(database.queryErrorModules()), QStringList{QStringLiteral("3145728=New")});
    QCOMPARE(database.getModuleName(AxisCode), QStringLiteral("New"));
    QCOMPARE(database.getErrorText(AxisCode), QStringLiteral("New first"));
}

void TestDatabaseRescan::moduleWithoutGlobalSubModule()
{
    QVERIFY(!compileText(moduleHeader(QStringLiteral("0x300000"), QStringLiteral("Bare"), false),
                         m_installed->base)
                 .isEmpty());
    OxErrDataBase database;
    QCOMPARE(mapLines(database.queryErrorModules()), QStringList{QStringLiteral("3145728=Bare")});
    QCOMPARE(database.getErrorText(AxisCode), QStringLiteral("Bare first"));
    // With a global sub-module 0x300402 would be answered from there, as sub-module 0x400 has no
    // number 2. Here that second step finds nothing and the answer is null; 0x300C01 fails
    // likewise, its sub-module 0xC00 being absent.
    QVERIFY(database.getErrorText(0x300402).isNull());
    QVERIFY(database.getErrorText(0x300C01).isNull());
    // These codes have sub-module part 0, so they ask for the global sub-module directly: symbol,
    // name and texts are all missing without it.
    QVERIFY(database.getErrorSymbol(0x300002).isNull());
    QVERIFY(database.getSubModuleName(0x300001).isNull());
    QVERIFY(database.queryErrorTexts(0x300001).isEmpty());
    QCOMPARE(mapLines(database.queryErrorSubModules(0x300000)),
             QStringList{QStringLiteral("1024=First")});
}

void TestDatabaseRescan::resultKeyOrder_data()
{
    QTest::addColumn<QStringList>("fileNames");

    // File names in the order of the module codes 0x00300000, 0x7ff00000,
    // 0x80100000 and 0xfff00000; listed in sorted name order.
    QTest::newRow("names in unsigned order")
        << QStringList{QStringLiteral("m1.err"), QStringLiteral("m2.err"), QStringLiteral("m3.err"),
                       QStringLiteral("m4.err")};
    // The same modules under names that sort the other way round, so the map's order cannot come
    // from the order of the files.
    QTest::newRow("names in reverse order")
        << QStringList{QStringLiteral("m4.err"), QStringLiteral("m3.err"), QStringLiteral("m2.err"),
                       QStringLiteral("m1.err")};
}

void TestDatabaseRescan::resultKeyOrder()
{
    QFETCH(QStringList, fileNames);

    // Recorded module codes with bit 31 set are written as negative numbers.
    const QStringList codes = {QStringLiteral("0x300000"), QStringLiteral("0x7FF00000"),
                               QStringLiteral("-0x7FF00000"), QStringLiteral("-0x100000")};
    // The same index in both lists pairs a code with its file name. As 32 bits, -0x7FF00000 is
    // 0x80100000 and -0x100000 is 0xFFF00000.
    for (int i = 0; i < codes.size(); ++i) {
        QVERIFY(!compileText(moduleHeader(codes.at(i), QStringLiteral("Module ") + codes.at(i)),
                             m_installed->base, fileNames.at(i))
                     .isEmpty());
    }

    OxErrDataBase database;
    const OxErrMap modules = database.queryErrorModules();
    // Signed order, and the keys are the 32 bits sign-extended to long.
    const QList<long> keys = {-2146435072L, -1048576L, 3145728L, 2146435072L};
    QCOMPARE(modules.keys(), keys);
    QCOMPARE(modules.value(-2146435072L), QStringLiteral("Module -0x7FF00000"));
    QCOMPARE(modules.value(-1048576L), QStringLiteral("Module -0x100000"));
    QCOMPARE(modules.value(3145728L), QStringLiteral("Module 0x300000"));
    QCOMPARE(modules.value(2146435072L), QStringLiteral("Module 0x7FF00000"));
    QCOMPARE(modules.firstKey(), long(qint32(0x80100000u)));

    // Each record is cached under the code it records: 0x7ff00000 answers
    // its codes, while 0x80100000 and 0xfff00000 lie under keys that no
    // question masks to, so their codes are sought on demand (and not found).
    QCOMPARE(database.getModuleName(0x7FF00401L), QStringLiteral("Module 0x7FF00000"));
    // 0x100401 and 0x80100401 differ in bit 31 only, and both ask for module 0x100000. The record
    // of 0x80100000 must not be taken for it, and no file of module 0x100000 exists.
    QVERIFY(database.getModuleName(0x100401L).isNull());
    QVERIFY(database.getModuleName(long(qint32(0x80100401u))).isNull());
}

QTEST_GUILESS_MAIN(TestDatabaseRescan)
#include "tst_databaserescan.moc"
