// The seam knows containers and locations, not catalogues: whatever type,
// version and wildcard the caller gives is what reaches the files.

#include "oxerrtestfiles.h"
#include "utility/oxerrcontainerfile.h"
#include "utility/oxerrfilelocations.h"
#include "utility/oxerrfilereplacement.h"

#include <QtCore/QDataStream>
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

// Checks that the wrappers for containers, file replacement and locations pass the caller's values
// on unchanged. Container tests write with one OxErrContainerFile and read with another, so the
// values must have travelled through the file. Replacement tests call begin() first and then open
// the container on descriptorPath(), which stands for the file begin() created. Location tests
// point a variable at a temporary directory of their own and unset it at the end.
class TestUtilitySeam : public QObject
{
    Q_OBJECT

private slots:
    void containerKeepsCallersValues_data();
    void containerKeepsCallersValues();
    void containerInMissingDirectoryIsNotOpened();
    void replacementNotCommittedKeepsTarget();
    void replacementWritesThroughItsDescriptor();
    void locationsListByCallersWildcard();
    void locationsSearchByName();
};

void TestUtilitySeam::containerKeepsCallersValues_data()
{
    QTest::addColumn<int>("fileType");
    QTest::addColumn<int>("majorVersion");
    QTest::addColumn<int>("minorVersion");

    QTest::newRow("compiled catalogue values") << 0x00455353 << 1 << 0;
    QTest::newRow("another type and version") << 7 << 2 << 3;
    // Negative numbers show that the header fields keep their sign and that the wrapper sets no
    // range of its own.
    QTest::newRow("negative values") << -1 << -2 << -3;
}

void TestUtilitySeam::containerKeepsCallersValues()
{
    QFETCH(int, fileType);
    QFETCH(int, majorVersion);
    QFETCH(int, minorVersion);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("values.bin"));
    {
        OxErrContainerFile file(path);
        QVERIFY(file.openForWriting(fileType, majorVersion, minorVersion));
        file.dataStream() << qint32(0x01020304);
        // Here close() reports success itself, and it is checked because buffered data may fail to
        // reach the disk as late as this.
        QVERIFY(file.close());
    }
    OxErrContainerFile file(path);
    // The wrapper gives the bare file name, without the directory that was passed in.
    QCOMPARE(file.fileName(), QStringLiteral("values.bin"));
    QVERIFY(file.openForReading());
    QCOMPARE(file.fileType(), fileType);
    QCOMPARE(file.majorVersion(), majorVersion);
    QCOMPARE(file.minorVersion(), minorVersion);
    qint32 payload = 0;
    file.dataStream() >> payload;
    QCOMPARE(payload, qint32(0x01020304));
    QVERIFY(file.close());
}

// Neither direction may succeed when the parent directory is absent, and the failed attempt to
// write must not leave a file behind.
void TestUtilitySeam::containerInMissingDirectoryIsNotOpened()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("missing/values.bin"));
    OxErrContainerFile writer(path);
    QVERIFY(!writer.openForWriting(1, 1, 0));
    OxErrContainerFile reader(path);
    QVERIFY(!reader.openForReading());
    QVERIFY(!QFileInfo::exists(path));
}

// A container written into a replacement that is never committed leaves the
// target as it was and no stand-in behind.
void TestUtilitySeam::replacementNotCommittedKeepsTarget()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("kept.bin"));
    QVERIFY(OxErrTest::writeFile(path, "old"));
    {
        // The inner block matters: the replacement is destroyed at its end without a commit, and
        // the checks below look at the directory after that.
        OxErrFileReplacement replacement(path);
        QVERIFY(replacement.begin());
        OxErrContainerFile file(replacement.descriptorPath());
        QVERIFY(file.openForWriting(7, 1, 0));
        file.dataStream() << qint32(42);
        QVERIFY(file.close());
    }
    QCOMPARE(OxErrTest::readFile(path), QByteArray("old"));
    // Hidden entries are listed as well, so a leftover whose name starts with a dot would be
    // noticed.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("kept.bin")});
}

// What is written reaches the stand-in created by begin(), also when its
// directory entry has been renamed away in between: the writer holds the
// file, not its name.
void TestUtilitySeam::replacementWritesThroughItsDescriptor()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("new.bin"));
    OxErrFileReplacement replacement(path);
    QVERIFY(replacement.begin());
    const QStringList standIns = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(standIns.size(), 1);
    QVERIFY(OxErrFileReplacement::isStandInName(standIns.first()));
#ifdef Q_OS_WIN
    // Windows lets no one rename the stand-in while the replacement holds it
    // open (no FILE_SHARE_DELETE): the writes reach it under its own name.
    const QString moved = dir.filePath(standIns.first());
    QVERIFY(!QFile::rename(moved, dir.filePath(QStringLiteral("moved"))));
#else
    const QString moved = dir.filePath(QStringLiteral("moved"));
    QVERIFY(QFile::rename(dir.filePath(standIns.first()), moved));
    QVERIFY(OxErrTest::writeFile(dir.filePath(standIns.first()), "someone else's"));
#endif
    {
        OxErrContainerFile file(replacement.descriptorPath());
        QVERIFY(file.openForWriting(7, 1, 0));
        file.dataStream() << qint32(42);
        QVERIFY(file.close());
    }
#ifndef Q_OS_WIN
    QCOMPARE(OxErrTest::readFile(dir.filePath(standIns.first())), QByteArray("someone else's"));
#endif
    OxErrContainerFile reader(moved);
    QVERIFY(reader.openForReading());
    QCOMPARE(reader.fileType(), 7);
}

// The directory holds files of three kinds, and two patterns are asked in turn, so a wildcard
// fixed inside the wrapper would give a wrong list for one of them.
void TestUtilitySeam::locationsListByCallersWildcard()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const char* name : {"a.err", "b.err", "c.txt", "d.bin"})
        QVERIFY(OxErrTest::writeFile(dir.filePath(QLatin1String(name)), "x"));
    qputenv("OXHMI_LOCATION_BASE", QFile::encodeName(dir.path()));

    const OxErrFileLocations locations;
    QStringList errFiles = locations.files(QStringLiteral("*.err"), QStringLiteral("base"));
    // The order of the files is not the subject here, so the list is sorted before it is compared.
    errFiles.sort();
    QCOMPARE(errFiles, (QStringList{dir.filePath(QStringLiteral("a.err")),
                                    dir.filePath(QStringLiteral("b.err"))}));
    QCOMPARE(locations.files(QStringLiteral("*.txt"), QStringLiteral("base")),
             QStringList{dir.filePath(QStringLiteral("c.txt"))});
    qunsetenv("OXHMI_LOCATION_BASE");
}

// Sets "appl" where the listing test uses "base", so both location names pass through the wrapper.
void TestUtilitySeam::locationsSearchByName()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(OxErrTest::writeFile(dir.filePath(QStringLiteral("0x00300000.err")), "x"));
    qputenv("OXHMI_LOCATION_APPL", QFile::encodeName(dir.path()));

    const OxErrFileLocations locations;
    QString path;
    // The result is a position in the search list, so 0 is a hit and a negative number a miss;
    // testing it as a boolean would turn the two round.
    QVERIFY(locations.searchFile(QStringLiteral("0x00300000.err"), QStringLiteral("appl"), path) >=
            0);
    QCOMPARE(path, dir.filePath(QStringLiteral("0x00300000.err")));
    path.clear();
    QVERIFY(locations.searchFile(QStringLiteral("0x00400000.err"), QStringLiteral("appl"), path) <
            0);
    qunsetenv("OXHMI_LOCATION_APPL");
}

QTEST_GUILESS_MAIN(TestUtilitySeam)
#include "tst_utilityseam.moc"
