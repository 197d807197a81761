// Where a module's catalogue is sought and when it is read: the order of the
// locations, missing and refused files, the cached record, a file that records
// another module, and damaged files, which are never cached.

#include "databasefixture.h"

#include <QtTest/QtTest>

using namespace DatabaseFixture;

namespace {

// Module 0x300000, sub-module 0x400, entry 1: 0x300401 & 0x7FF00000 is 0x300000, 0x300401 &
// 0x000FFC00 is 0x400, and the low ten bits leave 1.
const long AxisCode = 0x300401;
// Named after the masked AxisCode, padded to eight lower-case hex digits. A file put under this
// name is the one a question about AxisCode looks for, whatever module its record claims to be.
const QString AxisFile = QStringLiteral("0x00300000.err");

} // namespace

// Each test installs files in the directories made by init(), sets the locations, and only then
// constructs its OxErrDataBase. Answers show which record was used, while an OpenWatch shows which
// files were opened to get it. Checks of opens apply only where the watch is available, so the
// answers are still compared on other platforms.
class TestDatabaseLocations : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this before every test function and before every data row, so no row sees files
    // left by another.
    void init();

    void moduleFileName_data();
    void moduleFileName();

    void locationOrder_data();
    void locationOrder();

    void missingModuleIsSoughtAgain();

    void refusedFile_data();
    void refusedFile();
    void refusedBaseFileHidesApplFile();

    void changedFileAnswersFromCache();
    void fileRecordingAnotherModule();

    void damagedFile_data();
    void damagedFile();

private:
    // Owns the directory tree of the current row. Replacing the pointer in init() destroys the
    // previous QTemporaryDir, which deletes its files.
    std::unique_ptr<QTemporaryDir> m_root;
    // Only builds a path and creates nothing, so name must be one of the directories made by
    // init() if files are to be written there.
    QString dir(const QString& name) const { return m_root->filePath(name); }
};

void TestDatabaseLocations::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    // All four directories exist in every row, even when they stay empty, so that a missing
    // catalogue is tested and not a missing directory.
    for (const char* name : {"b1", "b2", "a1", "a2"})
        QVERIFY(QDir(m_root->path()).mkdir(QLatin1String(name)));
}

// The rows cover how a code is reduced to a file name by code & 0x7FF00000: bit 31 and the low 20
// bits must not matter.
void TestDatabaseLocations::moduleFileName_data()
{
    QTest::addColumn<long>("code");
    QTest::addColumn<QString>("answer");

    QTest::newRow("0x300401") << 0x300401L << QStringLiteral("Three");
    // The cast through qint32 makes the long negative, the form a code with bit 31 takes as a
    // signed value. 0x80300C05 & 0x7FF00000 is 0x00300000, so the answer is the same as for
    // 0x300401.
    QTest::newRow("0x80300c05") << long(qint32(0x80300C05u)) << QStringLiteral("Three");
    // All 32 bits are set, and the mask leaves 0x7FF00000, the highest module code.
    QTest::newRow("-1") << -1L << QStringLiteral("Top");
    QTest::newRow("0x7fffffff") << 0x7FFFFFFFL << QStringLiteral("Top");
    QTest::newRow("0") << 0L << QStringLiteral("Zero");
    // The largest code of module 0: all 20 bits below the module field are set, and the mask still
    // leaves 0.
    QTest::newRow("0x000fffff") << 0xFFFFFL << QStringLiteral("Zero");
    QTest::newRow("0x00400000 not installed") << 0x400000L << QString();
    // Where long has 32 bits, there are no higher bits to ignore: 0xFFFFFFFF would just be -1
    // again, and the shifted bit below would fall inside the module field.
    if (sizeof(long) > 4) {
        // Only the low 32 bits are the code.
        const long high = long(1) << (sizeof(long) * 8 - 2);
        // As a 64-bit long this is 4294967295 and not -1, yet the low 32 bits are the same as in
        // the row for -1.
        QTest::newRow("0xffffffff as a positive long")
            << long(0xFFFFFFFFul) << QStringLiteral("Top");
        QTest::newRow("0x300401 with bits above 32")
            << (high | 0x300401L) << QStringLiteral("Three");
    }
}

void TestDatabaseLocations::moduleFileName()
{
    QFETCH(long, code);
    QFETCH(QString, answer);

    // The converter names the files 0x00300000.err, 0x7ff00000.err and
    // 0x00000000.err.
    const QString base = dir(QStringLiteral("b1"));
    QVERIFY(!compileText(moduleHeader(QStringLiteral("0x300000"), QStringLiteral("Three")), base)
                 .isEmpty());
    QVERIFY(!compileText(moduleHeader(QStringLiteral("0x7FF00000"), QStringLiteral("Top")), base)
                 .isEmpty());
    QVERIFY(
        !compileText(moduleHeader(QStringLiteral("0"), QStringLiteral("Zero")), base).isEmpty());
    // The header spells the code in upper case and the next one writes a bare 0, so these two
    // checks pin the lower-case digits and the zero padding that the look-up relies on.
    QVERIFY(QFile::exists(base + QStringLiteral("/0x7ff00000.err")));
    QVERIFY(QFile::exists(base + QStringLiteral("/0x00000000.err")));
    setLocations(base, dir(QStringLiteral("a1")));

    OxErrDataBase database;
    QCOMPARE(database.getModuleName(code), answer);
}

void TestDatabaseLocations::locationOrder_data()
{
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("appl");
    QTest::addColumn<QString>("answering");

    // Directory names below the root; each installed file names its directory.
    const auto row = [](const char* name, std::initializer_list<const char*> installed,
                        const char* base, const char* appl, const char* answering) {
        QStringList names;
        for (const char* directory : installed)
            names.append(QLatin1String(directory));
        // A null answering stays a null QString, which locationOrder() tells apart from a
        // directory name with isNull().
        QTest::newRow(name) << names << QString::fromLatin1(base) << QString::fromLatin1(appl)
                            << (answering ? QString::fromLatin1(answering) : QString());
    };
    row("base only", {"b1"}, "b1", "a1", "b1");
    row("appl only", {"a1"}, "b1", "a1", "a1");
    row("both, base answers", {"b1", "a1"}, "b1", "a1", "b1");
    row("neither", {}, "b1", "a1", nullptr);
    // The file is missing from b1 but present in b2 and a1. The rest of the base list is searched
    // before appl, so b2 answers.
    row("second base directory", {"b2", "a1"}, "b1:b2", "a1", "b2");
    row("first base directory wins", {"b1", "b2"}, "b1:b2", "a1", "b1");
    row("second appl directory", {"a2"}, "b1", "a1:a2", "a2");
    row("base before appl directories", {"a1", "b2"}, "b2", "a1:a2", "b2");
}

void TestDatabaseLocations::locationOrder()
{
    QFETCH(QStringList, installed);
    QFETCH(QString, base);
    QFETCH(QString, appl);
    QFETCH(QString, answering);

    // The module name carries the directory, for example "in b2", so the answer alone tells which
    // copy was read.
    for (const QString& name : installed) {
        QVERIFY(!compileText(moduleHeader(QStringLiteral("0x300000"), QStringLiteral("in ") + name),
                             dir(name))
                     .isEmpty());
    }
    // The rows always separate names with a colon, but the joined list uses the platform's
    // separator. The split has to come before dir() is applied, since a full path may contain a
    // colon itself, as a Windows drive does.
    const auto resolve = [this](const QString& list) {
        QStringList paths;
        for (const QString& name : list.split(QLatin1Char(':')))
            paths.append(dir(name));
        return paths.join(QDir::listSeparator());
    };
    setLocations(resolve(base), resolve(appl));
    // The watches start after the files are installed, so that opens made by the compiler are not
    // counted, and before the database is asked.
    std::map<QString, std::unique_ptr<OpenWatch>> watches;
    for (const char* name : {"b1", "b2", "a1", "a2"})
        watches[QLatin1String(name)] = std::make_unique<OpenWatch>(dir(QLatin1String(name)));

    OxErrDataBase database;
    const QString expected = answering.isNull() ? QString() : QStringLiteral("in ") + answering;
    QCOMPARE(database.getModuleName(AxisCode), expected);
    // One watch stands for all four, as availability depends on the platform. The skip comes after
    // the name comparison, so the order of the locations is still checked without inotify.
    if (!watches.begin()->second->available())
        QSKIP("No inotify: which files were opened cannot be observed here");
    // Only the answering file is opened, and no directory is listed.
    for (const auto& watch : watches) {
        // Reading opened() also empties the watch, which is why the second loop below can expect
        // empty lists. In the row "neither" no directory name equals the null answering, so every
        // list must be empty.
        QCOMPARE(watch.second->opened(),
                 watch.first == answering ? QStringList{AxisFile} : QStringList{});
    }
    // Cached: the next question opens nothing.
    QCOMPARE(database.getErrorText(AxisCode),
             answering.isNull() ? QString() : expected + QStringLiteral(" first"));
    for (const auto& watch : watches)
        QCOMPARE(watch.second->opened(), QStringList());
}

// A failed search must not be remembered: the same database object has to find a file that is
// installed later.
void TestDatabaseLocations::missingModuleIsSoughtAgain()
{
    setLocations(dir(QStringLiteral("b1")), dir(QStringLiteral("a1")));
    OpenWatch baseWatch(dir(QStringLiteral("b1")));
    OpenWatch applWatch(dir(QStringLiteral("a1")));

    OxErrDataBase database;
    QVERIFY(database.getModuleName(AxisCode).isNull());
    QVERIFY(database.getErrorText(AxisCode).isNull());
    QVERIFY(database.queryErrorTexts(AxisCode).isEmpty());
    if (baseWatch.available()) {
        // A missing module costs file-status look-ups only: nothing is opened
        // and no directory is listed.
        QCOMPARE(baseWatch.opened(), QStringList());
        QCOMPARE(applWatch.opened(), QStringList());
    }

    QVERIFY(!compileText(moduleHeader(QStringLiteral("0x300000"), QStringLiteral("Late")),
                         dir(QStringLiteral("a1")))
                 .isEmpty());
    // Discards the events caused by compiling into the watched directory, so that the check below
    // sees only what the database opened.
    applWatch.opened();
    QCOMPARE(database.getModuleName(AxisCode), QStringLiteral("Late"));
    if (applWatch.available())
        QCOMPARE(applWatch.opened(), QStringList{AxisFile});
}

void TestDatabaseLocations::refusedFile_data()
{
    QTest::addColumn<int>("fileType");
    QTest::addColumn<int>("majorVersion");
    QTest::addColumn<int>("minorVersion");
    QTest::addColumn<bool>("accepted");

    // The accepted row is the control: it shows that the payload decodes, so that a null answer in
    // the other rows comes from the type or version.
    QTest::newRow("version 1.0 is accepted") << FileType << 1 << 0 << true;
    QTest::newRow("file type 7") << 7 << 1 << 0 << false;
    // A newer minor version is refused as well; the version has to match in both parts.
    QTest::newRow("version 1.1") << FileType << 1 << 1 << false;
    QTest::newRow("version 2.0") << FileType << 2 << 0 << false;
    QTest::newRow("version 0.0") << FileType << 0 << 0 << false;
}

void TestDatabaseLocations::refusedFile()
{
    QFETCH(int, fileType);
    QFETCH(int, majorVersion);
    QFETCH(int, minorVersion);
    QFETCH(bool, accepted);

    const QString base = dir(QStringLiteral("b1"));
    // A well-formed payload, so that only the container values decide.
    QVERIFY(writeContainer(base + QLatin1Char('/') + AxisFile, fileType, majorVersion, minorVersion,
                           modulePayload(QStringLiteral("Raw axis"), 0x300000)));
    setLocations(base, dir(QStringLiteral("a1")));
    OpenWatch watch(base);

    OxErrDataBase database;
    const QString answer = accepted ? QStringLiteral("Raw axis") : QString();
    QCOMPARE(database.getModuleName(AxisCode), answer);
    // The opens of the first question are taken here, before the second one is asked, so that each
    // question can be judged separately.
    const QStringList firstOpens = watch.opened();
    QCOMPARE(database.getModuleName(AxisCode), answer);
    if (watch.available()) {
        // A refused file is opened at every question; an accepted one once.
        // (Read between the questions: the watch merges repeated events.)
        QCOMPARE(firstOpens, QStringList{AxisFile});
        QCOMPARE(watch.opened(), accepted ? QStringList() : QStringList{AxisFile});
    }

    // Overwrites the same file with a good catalogue. A refusal leaves nothing in the cache, so
    // the next question reads the new file, whereas an accepted record keeps answering as "Raw
    // axis".
    QVERIFY(!compileHeader(examplePath(QStringLiteral("axis_errors.h")), base).isEmpty());
    QCOMPARE(database.getModuleName(AxisCode),
             accepted ? QStringLiteral("Raw axis") : QStringLiteral("Axis control"));
}

void TestDatabaseLocations::refusedBaseFileHidesApplFile()
{
    // The module's file is the one found first; "appl" is consulted only when
    // "base" has no file of that name.
    const QString base = dir(QStringLiteral("b1"));
    const QString appl = dir(QStringLiteral("a1"));
    // Version 1.1 makes the base file one that is refused although its payload is well formed. The
    // copy in appl is valid and would answer if the search went on after the refusal.
    QVERIFY(writeContainer(base + QLatin1Char('/') + AxisFile, FileType, 1, 1,
                           modulePayload(QStringLiteral("Base axis"), 0x300000)));
    QVERIFY(!compileHeader(examplePath(QStringLiteral("axis_errors.h")), appl).isEmpty());
    setLocations(base, appl);
    OpenWatch applWatch(appl);

    OxErrDataBase database;
    QVERIFY(database.getModuleName(AxisCode).isNull());
    if (applWatch.available())
        QCOMPARE(applWatch.opened(), QStringList());
}

void TestDatabaseLocations::changedFileAnswersFromCache()
{
    const QString base = dir(QStringLiteral("b1"));
    QVERIFY(!compileText(moduleHeader(QStringLiteral("0x300000"), QStringLiteral("Old")), base)
                 .isEmpty());
    setLocations(base, dir(QStringLiteral("a1")));

    OxErrDataBase database;
    QCOMPARE(database.getModuleName(AxisCode), QStringLiteral("Old"));
    QVERIFY(!compileText(moduleHeader(QStringLiteral("0x300000"), QStringLiteral("New")), base)
                 .isEmpty());
    // Created after the file was rewritten, so any event it reports would be a new read by the
    // database.
    OpenWatch watch(base);
    // Another code of the same module: 0x300001 masks to 0x300000 too and so reaches the record
    // cached for AxisCode.
    QCOMPARE(database.getModuleName(0x300001), QStringLiteral("Old"));
    QCOMPARE(database.getErrorText(AxisCode), QStringLiteral("Old first"));
    // 0x300002 has a sub-module field of 0, so the list comes from the global sub-module.
    QCOMPARE(mapLines(database.queryErrorTexts(0x300002)),
             QStringList{QStringLiteral("2=Old global")});
    if (watch.available())
        QCOMPARE(watch.opened(), QStringList());

    // The cache belongs to the database object, so a second object reads the changed file.
    OxErrDataBase fresh;
    QCOMPARE(fresh.getModuleName(AxisCode), QStringLiteral("New"));
}

void TestDatabaseLocations::fileRecordingAnotherModule()
{
    // The spindle catalogue (module 0x400000) stored under the axis module's name.
    const QString base = dir(QStringLiteral("b1"));
    QVERIFY(
        !compileHeader(examplePath(QStringLiteral("spindle_errors.h")), base, AxisFile).isEmpty());
    setLocations(base, dir(QStringLiteral("a1")));

    OxErrDataBase database;
    // The file is found by name and its record is cached under the code asked about, 0x300000,
    // without regard to the recorded 0x400000.
    QCOMPARE(database.getModuleName(AxisCode), QStringLiteral("Spindle control"));
    QCOMPARE(database.getModuleName(0x80300C05L), QStringLiteral("Spindle control"));
    QCOMPARE(database.getSubModuleName(AxisCode), QStringLiteral("Spindle drive"));
    QCOMPARE(database.getErrorText(AxisCode),
             QStringLiteral("Spindle speed deviates from the set point"));
    // The sub-module is 0x800. The key 0x80000001 is listed as a signed 32-bit number,
    // -2147483647, and therefore comes before 3.
    QCOMPARE(mapLines(database.queryErrorTexts(0x300801)),
             (QStringList{QStringLiteral("-2147483647=Tool not clamped"),
                          QStringLiteral("3=Clamp pressure low")}));
    // The record is already in memory, but under 0x300000. This code masks to 0x400000, for which
    // there is neither a cached record nor a file named 0x00400000.err.
    QVERIFY(database.getModuleName(0x400401).isNull());

    // The rescan files it under the code it records.
    QCOMPARE(mapLines(database.queryErrorModules()),
             QStringList{QStringLiteral("4194304=Spindle control")});
    // The answer can only come from the cache filled by the rescan, as there is still no file
    // named after this module. 4194304 above is 0x400000.
    QCOMPARE(database.getModuleName(0x400401), QStringLiteral("Spindle control"));
}

void TestDatabaseLocations::damagedFile_data()
{
    QTest::addColumn<int>("cut");
    QTest::addColumn<QByteArray>("payload");

    // Writes a payload field by field with the stream settings of real payloads, so that each row
    // departs from a valid record only where it means to.
    const auto encoded = [](const auto& write) {
        QByteArray bytes;
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        setUpPayloadStream(stream);
        write(stream);
        return bytes;
    };
    // Rows with a cut shorten the compiled axis catalogue by that many bytes;
    // the others are containers of version 1.0 holding the payload given.
    QTest::newRow("last byte cut off") << 1 << QByteArray();
    // QDataStream writes a string as a 4-byte length and two bytes per character, so 26 bytes are
    // exactly one string of 11 characters, such as "axis_errors".
    QTest::newRow("header base name cut off") << 26 << QByteArray();
    QTest::newRow("cut inside the sub-modules") << 60 << QByteArray();
    QTest::newRow("empty payload") << 0 << QByteArray();
    // The length announces 3 bytes and 3 bytes follow, so the data does not run out. It is the odd
    // length that is wrong, because UTF-16 takes two bytes per character.
    QTest::newRow("module name of odd length")
        << 0 << encoded([](QDataStream& s) { s << quint32(3) << quint8('A') << quint16(0); });
    // The count says 3, but only one sub-module with no entries follows, so reading the second one
    // meets the end of the data.
    QTest::newRow("more sub-modules than follow") << 0 << encoded([](QDataStream& s) {
        s << QStringLiteral("Axis control") << qint32(0x300000) << QString() << QString()
          << quint32(3) << quint32(0x400) << QStringLiteral("Drive interface")
          << QStringLiteral("AXIS_SUB_DRIVE") << qint32(0x400) << quint32(0);
    });
    // The count promises 2,147,483,647 entries and the data ends there. The reader has to fail at
    // the first missing entry and not trust the count.
    QTest::newRow("entry count without entries") << 0 << encoded([](QDataStream& s) {
        s << QStringLiteral("Axis control") << qint32(0x300000) << QString() << QString()
          << quint32(1) << quint32(0x400) << QStringLiteral("Drive interface")
          << QStringLiteral("AXIS_SUB_DRIVE") << qint32(0x400) << quint32(0x7FFFFFFF);
    });
}

void TestDatabaseLocations::damagedFile()
{
    QFETCH(int, cut);
    QFETCH(QByteArray, payload);

    const QString base = dir(QStringLiteral("b1"));
    const QString path = base + QLatin1Char('/') + AxisFile;
    if (cut > 0) {
        QVERIFY(!compileHeader(examplePath(QStringLiteral("axis_errors.h")), base).isEmpty());
        QVERIFY(cutFile(path, cut));
    } else {
        QVERIFY(writeContainer(path, FileType, 1, 0, payload));
    }
    // An intact neighbour in the same directory, which the rescan must still list after meeting
    // the damaged file.
    QVERIFY(!compileHeader(examplePath(QStringLiteral("spindle_errors.h")), base).isEmpty());
    setLocations(base, dir(QStringLiteral("a1")));

    OxErrDataBase database;
    // Name and code lie before the damage in most rows: a record decoded
    // "as far as it went" would answer here.
    QVERIFY(database.getModuleName(AxisCode).isNull());
    QVERIFY(database.getErrorText(0x300001).isNull());
    QVERIFY(database.queryErrorSubModules(AxisCode).isEmpty());
    QCOMPARE(mapLines(database.queryErrorModules()),
             QStringList{QStringLiteral("4194304=Spindle control")});
    // Asked again because the rescan has read the damaged file too and must not have left a
    // partial record behind.
    QVERIFY(database.getModuleName(AxisCode).isNull());

    // Once the file is replaced, the same database object answers from it, both on demand and in
    // the next rescan, where 3145728 is 0x300000.
    QVERIFY(!compileHeader(examplePath(QStringLiteral("axis_errors.h")), base).isEmpty());
    QCOMPARE(database.getModuleName(AxisCode), QStringLiteral("Axis control"));
    QCOMPARE(database.getErrorText(0x300001), QStringLiteral("Axis module not initialised"));
    QCOMPARE(mapLines(database.queryErrorModules()),
             (QStringList{QStringLiteral("3145728=Axis control"),
                          QStringLiteral("4194304=Spindle control")}));
}

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestDatabaseLocations)
#include "tst_databaselocations.moc"
