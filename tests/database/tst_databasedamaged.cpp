// A damaged catalogue is refused at every question, but read only once while
// it stays the same file: the database remembers the refusal with the file's
// device, inode, size and modification time (to the nanosecond; on Windows
// volume serial number, file index, size and last-write time), and reads the
// file again as soon as any of them changes.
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
#elif defined(Q_OS_WIN)
#include <qt_windows.h>
#endif

using namespace DatabaseFixture;

namespace {

const long AxisCode = 0x300401;
const QString AxisFile = QStringLiteral("0x00300000.err");
const QString ModuleName = QStringLiteral("Raw axis");

#if defined(Q_OS_UNIX) || defined(Q_OS_WIN)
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

// The access and modification times of a file, exactly as the file system
// keeps them.
struct FileTimes
{
#ifdef Q_OS_UNIX
    timespec times[2];
#else
    FILETIME access;
    FILETIME modification;
#endif
};

#ifdef Q_OS_WIN
HANDLE openAttributes(const QString& path, DWORD access)
{
    return ::CreateFileW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(path).utf16()),
                         access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}
#endif

bool readTimes(const QString& path, FileTimes& times)
{
#ifdef Q_OS_UNIX
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return false;
    times.times[0] = status.st_atim;
    times.times[1] = status.st_mtim;
    return true;
#else
    const HANDLE handle = openAttributes(path, FILE_READ_ATTRIBUTES);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    const bool read = ::GetFileTime(handle, nullptr, &times.access, &times.modification) != 0;
    ::CloseHandle(handle);
    return read;
#endif
}

// Puts the times back; later moves the modification time on by the finest
// step the file system keeps: 1 ns, or 100 ns on Windows.
bool writeTimes(const QString& path, FileTimes times, bool later)
{
#ifdef Q_OS_UNIX
    if (later && ++times.times[1].tv_nsec == 1000000000) {
        times.times[1].tv_nsec = 0;
        ++times.times[1].tv_sec;
    }
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times.times, 0) == 0;
#else
    if (later) {
        ULARGE_INTEGER ticks;
        ticks.LowPart = times.modification.dwLowDateTime;
        ticks.HighPart = times.modification.dwHighDateTime;
        ++ticks.QuadPart;
        times.modification.dwLowDateTime = ticks.LowPart;
        times.modification.dwHighDateTime = ticks.HighPart;
    }
    const HANDLE handle = openAttributes(path, FILE_WRITE_ATTRIBUTES);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    const bool written = ::SetFileTime(handle, nullptr, &times.access, &times.modification) != 0;
    ::CloseHandle(handle);
    return written;
#endif
}
#endif

enum Change
{
    Unchanged,
    ModifiedOneStepLater,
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
        QTest::newRow("modification time one step (1 ns, 100 ns on Windows) later")
            << ModifiedOneStepLater << true;
        QTest::newRow("other size, same inode") << Resized << true;
        QTest::newRow("other inode (renamed over)") << Replaced << true;
    }

    void refusalIsRemembered()
    {
#if defined(Q_OS_UNIX) || defined(Q_OS_WIN)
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

        FileTimes before;
        QVERIFY(readTimes(path, before));
        switch (change) {
        case Unchanged:
        case ModifiedOneStepLater:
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
        if (change != Replaced)
            QVERIFY(writeTimes(path, before, change == ModifiedOneStepLater));

        // Where opens can be watched (Linux), the file must not even be
        // opened; elsewhere the answer alone shows whether it was read.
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
        QSKIP("the identity of a file needs its inode or file index");
#endif
    }
};

QTEST_GUILESS_MAIN(TestDatabaseDamaged)
#include "tst_databasedamaged.moc"
