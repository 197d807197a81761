// A damaged catalogue is refused at every question, but read only once while
// it stays the same file: the database remembers the refusal with the file's
// device, inode, size and modification time (to the nanosecond), and reads
// the file again as soon as any of them changes.
//
// To tell a remembered refusal from one read again, the damaged bytes are
// overwritten in place with sound ones of the same size and the modification
// time is put back: a database that still refuses the module has not read the
// file. Each other change of the identity must make the next question read
// the sound file.

#include "databasefixture.h"

#include <QtTest/QtTest>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#endif

using namespace DatabaseFixture;

namespace {

const long AxisCode = 0x300401;
const QString AxisFile = QStringLiteral("0x00300000.err");
const QString ModuleName = QStringLiteral("Raw axis");

// Used by the case that needs POSIX (below).
#ifdef Q_OS_UNIX
// A module without sub-modules; damaged, it announces one sub-module that
// does not follow. Both payloads have the same size.
QByteArray payload(bool damaged)
{
    QByteArray bytes = modulePayload(ModuleName, 0x300000);
    if (damaged) {
        // name (length and UTF-16), module code, two null strings, then the
        // sub-module count, big-endian.
        const int count = 4 + 2 * ModuleName.size() + 4 + 4 + 4;
        bytes[count + 3] = '\x01';
    }
    return bytes;
}

QByteArray containerBytes(const QString& path, bool damaged)
{
    if (!writeContainer(path, FileType, MajorVersion, MinorVersion, payload(damaged)))
        return QByteArray();
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool overwriteInPlace(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    return file.write(bytes) == bytes.size() && file.resize(bytes.size());
}
#endif

enum Change
{
    Unchanged,
    ModifiedOneNanosecondLater,
    Resized,
    Replaced
};

} // namespace

Q_DECLARE_METATYPE(Change)

class TestDatabaseDamaged : public QObject
{
    Q_OBJECT

private slots:
    void refusalIsRemembered_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<bool>("readAgain");
        QTest::newRow("same identity: not read again") << Unchanged << false;
        QTest::newRow("modification time 1 ns later") << ModifiedOneNanosecondLater << true;
        QTest::newRow("other size, same inode") << Resized << true;
        QTest::newRow("other inode (renamed over)") << Replaced << true;
    }

    void refusalIsRemembered()
    {
#ifdef Q_OS_UNIX
        QFETCH(Change, change);
        QFETCH(bool, readAgain);

        Installation installation;
        QVERIFY(installation.create());
        setLocations(installation.base, installation.appl);
        const QString path = installation.base + QLatin1Char('/') + AxisFile;
        const QString sparePath = installation.root.filePath(QStringLiteral("sound.err"));
        const QByteArray sound = containerBytes(sparePath, false);
        const QByteArray damaged = containerBytes(path, true);
        QVERIFY(!sound.isEmpty());
        QCOMPARE(damaged.size(), sound.size());

        OxErrDataBase database;
        QVERIFY(database.getModuleName(AxisCode).isNull());
        // Refused again: the answer stays the same, however it is reached.
        QVERIFY(database.getModuleName(AxisCode).isNull());
        QVERIFY(database.getErrorText(AxisCode).isNull());

        struct stat before;
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &before), 0);
        switch (change) {
        case Unchanged:
        case ModifiedOneNanosecondLater:
            QVERIFY(overwriteInPlace(path, sound));
            break;
        case Resized:
            QVERIFY(overwriteInPlace(path, sound + QByteArray(1, '\0')));
            break;
        case Replaced:
            QVERIFY(QFile::remove(path));
            QVERIFY(QFile::rename(sparePath, path));
            break;
        }
        if (change != Replaced) {
            timespec times[2] = {before.st_atim, before.st_mtim};
            if (change == ModifiedOneNanosecondLater && ++times[1].tv_nsec == 1000000000) {
                times[1].tv_nsec = 0;
                ++times[1].tv_sec;
            }
            QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
        }

        OpenWatch watch(installation.base);
        const QString expected = readAgain ? ModuleName : QString();
        QCOMPARE(database.getModuleName(AxisCode), expected);
        if (watch.available())
            QCOMPARE(watch.opened(), readAgain ? QStringList{AxisFile} : QStringList());
        // A database of its own has remembered nothing and reads the sound
        // bytes.
        OxErrDataBase fresh;
        QCOMPARE(fresh.getModuleName(AxisCode), ModuleName);
#else
        QSKIP("the identity of a file needs its inode: Windows has no inodes");
#endif
    }
};

QTEST_GUILESS_MAIN(TestDatabaseDamaged)
#include "tst_databasedamaged.moc"
