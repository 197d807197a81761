// The payload encoding of compiled catalogues, byte by byte: what the writer
// produces, and what the reader makes of complete, cut-off and damaged data.

#include "model/oxerrstream.h"
#include "oxerrmoduledifference.h"
#include "oxerrtestfiles.h"

#include <QtCore/QBuffer>
#include <QtTest/QtTest>

// Pins down how catalogue modules and their entry maps are streamed, by comparing the writer's
// output with hand-written hex and the reader's results with modules built in code. The same
// example exists twice, as bytes and as an object, and the tests derive their cut, reordered and
// damaged inputs from the byte form. Small helpers set up the stream for each direction; the
// reading one returns the stream status and the position reached. Most reads start from a target
// that already holds other data, so anything left over shows up as a difference.
Q_DECLARE_METATYPE(OxErrModule)
Q_DECLARE_METATYPE(OxErrSymbolTextMap)
Q_DECLARE_METATYPE(QDataStream::Status)

namespace QTest {
// Lets a failed QCOMPARE of two stream states print their names. Qt Test frees the returned text
// with delete[], so each branch has to return a fresh qstrdup copy and not the literal itself.
template <> char* toString(const QDataStream::Status& status)
{
    switch (status) {
    case QDataStream::Ok:
        return qstrdup("Ok");
    case QDataStream::ReadPastEnd:
        return qstrdup("ReadPastEnd");
    case QDataStream::ReadCorruptData:
        return qstrdup("ReadCorruptData");
    case QDataStream::WriteFailed:
        return qstrdup("WriteFailed");
    }
    // Reached only by a value outside the four enumerators above.
    return qstrdup("?");
}
} // namespace QTest

namespace {

// The worked example, in its pieces (offsets in decimal).
const char ModuleHead[] = "00000004 00410078"                    // 0   moduleName "Ax"
                          "00300000"                             // 8   moduleCode
                          "FFFFFFFF"                             // 12  textContext (null)
                          "00000000";                            // 16  textFile (empty)
// The map key comes first, then the fields of the sub-module; here key and code are both 0x400,
// but they are streamed separately.
const char SubModuleHead[] = "00000001"                          // 20  subModules count
                             "00000400"                          // 24  key
                             "00000006 004400720076"             // 28  name "Drv"
                             "0000000C 00410058005F004400520056" // 38  symbol "AX_DRV"
                             "00000400";                         // 54  code
// Kept apart from the entries so that a test can put them in another order behind the same count.
// The damaged rows overwrite these four bytes at offset 58.
const char EntryCount[] = "00000002";                            // 58  errorCodes count
// The number before a string is its length in bytes, not characters: "AX_E1" has 5 UTF-16 units,
// hence 0000000A. An entry is key, symbol, text, code.
const char EntryHot[] = "80000001"                               // 62  key
                        "0000000A 00410058005F00450031"          // 66  symbol "AX_E1"
                        "00000006 0048006F0074"                  // 80  text "Hot"
                        "80000001";                              // 90  code
const char EntryWarm[] = "00000002"                              // 94  key
                         "0000000A 00410058005F00570032"         // 98  symbol "AX_W2"
                         "00000008 00570061 0072006D"            // 112 text "Warm"
                         "00000002";                             // 124 code
// Streamed after the whole sub-module map, so this field can only be read correctly once every
// entry before it has been consumed exactly.
const char ModuleTail[] = "00000004 00610078";                   // 128 headerBaseName "ax"

// Joins the pieces in writing order, 136 bytes in all. The entry with key 0x80000001 stands before
// the one with key 2, since the writer goes from the largest key down.
QByteArray workedExampleBytes()
{
    return OxErrTest::bytesFromHex(ModuleHead) + OxErrTest::bytesFromHex(SubModuleHead) +
           OxErrTest::bytesFromHex(EntryCount) + OxErrTest::bytesFromHex(EntryHot) +
           OxErrTest::bytesFromHex(EntryWarm) + OxErrTest::bytesFromHex(ModuleTail);
}

// The object form of the same example. It must stay in step with the hex pieces above, because the
// tests compare one with the other in both directions.
OxErrModule workedExample()
{
    OxErrModule module;
    module.moduleName = QStringLiteral("Ax");
    module.moduleCode = 0x00300000;
    // A null string is streamed as the count FFFFFFFF and one of length 0 as 00000000; this field
    // and the next cover one case each.
    module.textContext = QString();
    module.textFile = QLatin1String("");
    module.headerBaseName = QStringLiteral("ax");
    OxErrSubModule drive;
    drive.name = QStringLiteral("Drv");
    drive.symbol = QStringLiteral("AX_DRV");
    drive.code = 0x400;
    OxErrSymbolText warm(QStringLiteral("AX_W2"), QStringLiteral("Warm"));
    warm.code = 2;
    OxErrSymbolText hot(QStringLiteral("AX_E1"), QStringLiteral("Hot"));
    // The top bit is set, so the int is negative, yet it is streamed as the same four bytes
    // 80000001. As a key the value is unsigned and therefore sorts above 2.
    hot.code = int(0x80000001u);
    drive.errorCodes.insert(0x00000002u, warm);
    drive.errorCodes.insert(0x80000001u, hot);
    module.subModules.insert(0x400u, drive);
    return module;
}

// A module whose every field differs from what the streams here hold, so that
// a read must replace each of them.
OxErrModule filledModule()
{
    OxErrModule module;
    module.moduleName = QStringLiteral("Old");
    module.moduleCode = 0x00700000;
    module.textContext = QStringLiteral("old context");
    module.textFile = QStringLiteral("old file");
    module.headerBaseName = QStringLiteral("old_errors");
    OxErrSubModule first;
    first.name = QStringLiteral("Old drive");
    first.symbol = QStringLiteral("OLD_DRV");
    first.code = 0x400;
    first.errorCodes.insert(7u, OxErrSymbolText(QStringLiteral("OLD_E7"), QStringLiteral("Old")));
    OxErrSubModule second;
    second.name = QStringLiteral("Old limits");
    second.code = 0x800;
    // Key 0x400 also occurs in the worked example and 0x800 does not, so a reader that merged
    // instead of replacing would leave a duplicate or an extra sub-module.
    module.subModules.insert(0x400u, first);
    module.subModules.insert(0x800u, second);
    return module;
}

// Streams as the container hands them over: big-endian, Qt_4_8.
QByteArray write(const OxErrModule& module)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_4_8);
    stream << module;
    return bytes;
}

// The same stream setup for a value below module level, used here to write an entry map on its
// own.
template <typename T> QByteArray writeValue(const T& value)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_4_8);
    stream << value;
    return bytes;
}

// What a read leaves behind besides the value: the final stream status and the offset of the first
// unread byte.
struct ReadResult
{
    QDataStream::Status status;
    qint64 position;
};

// Reads into the caller's object without resetting it first, so the caller decides which old
// contents the read has to overcome. The explicit buffer is there so that the position can be
// queried afterwards.
template <typename T> ReadResult read(const QByteArray& bytes, T& value)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QDataStream stream(&buffer);
    stream.setVersion(QDataStream::Qt_4_8);
    stream >> value;
    return {stream.status(), buffer.pos()};
}

OxErrSymbolText entry(const char* symbol, const char* text, int code)
{
    OxErrSymbolText result(QString::fromLatin1(symbol), QString::fromLatin1(text));
    result.code = code;
    return result;
}

} // namespace

// Qt Test runs the private slots as test functions and pairs each one with the slot of the same
// name plus "_data", which supplies its rows. Renaming one of a pair means renaming the other.
class TestStream : public QObject
{
    Q_OBJECT

private slots:
    void writeAndRead_data();
    void writeAndRead();
    void readsEntriesInAnyOrder();
    void readReplacesEverySubModule();
    void readCutOrDamaged_data();
    void readCutOrDamaged();
    void keyTwice();
    void mapReadOnStreamInError_data();
    void mapReadOnStreamInError();
};

void TestStream::writeAndRead_data()
{
    // Columns of these types work only because the types are declared as metatypes at the top; the
    // column names must match the QFETCH variables.
    QTest::addColumn<OxErrModule>("module");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("worked example") << workedExample() << workedExampleBytes();
    // 24 bytes: null moduleName, code 0, null textContext, null textFile, sub-module count 0, null
    // headerBaseName.
    QTest::newRow("default module")
        << OxErrModule()
        << OxErrTest::bytesFromHex("FFFFFFFF 00000000 FFFFFFFF FFFFFFFF 00000000 FFFFFFFF");
}

void TestStream::writeAndRead()
{
    QFETCH(OxErrModule, module);
    QFETCH(QByteArray, bytes);

    // Compared as spaced hex, so that a failure shows readable bytes.
    QCOMPARE(write(module).toHex(' '), bytes.toHex(' '));

    // Read into a module holding other values everywhere: every field is
    // replaced, null and empty strings included.
    OxErrModule readBack = filledModule();
    const ReadResult result = read(bytes, readBack);
    QCOMPARE(result.status, QDataStream::Ok);
    // The reader must stop exactly at the end; a smaller position would mean unread bytes even
    // though the status is Ok.
    QCOMPARE(result.position, qint64(bytes.size()));
    QCOMPARE(OxErrTest::moduleDifference(module, readBack), QString());
    // Null in both rows, whereas textFile is null only in the default module and is therefore
    // compared with the source.
    QCOMPARE(readBack.textContext.isNull(), true);
    QCOMPARE(readBack.textFile.isNull(), module.textFile.isNull());
}

void TestStream::readsEntriesInAnyOrder()
{
    // The two entries are swapped against the worked example, key 2 before 0x80000001. Each is
    // moved whole, so the count of 2 still holds.
    const QByteArray ascending =
        OxErrTest::bytesFromHex(ModuleHead) + OxErrTest::bytesFromHex(SubModuleHead) +
        OxErrTest::bytesFromHex(EntryCount) + OxErrTest::bytesFromHex(EntryWarm) +
        OxErrTest::bytesFromHex(EntryHot) + OxErrTest::bytesFromHex(ModuleTail);
    OxErrModule module;
    const ReadResult result = read(ascending, module);
    QCOMPARE(result.status, QDataStream::Ok);
    QCOMPARE(OxErrTest::moduleDifference(workedExample(), module), QString());
    // Written again, the entries run from the largest unsigned key down.
    QCOMPARE(write(module).toHex(' '), workedExampleBytes().toHex(' '));
}

void TestStream::readReplacesEverySubModule()
{
    OxErrModule module = filledModule();
    QCOMPARE(module.subModules.size(), 2);
    read(workedExampleBytes(), module);
    // Neither the old 0x800 nor a second 0x400 may remain beside the one that was read.
    QCOMPARE(module.subModules.keys(), QList<unsigned int>{0x400u});
    QCOMPARE(OxErrTest::moduleDifference(workedExample(), module), QString());
}

void TestStream::readCutOrDamaged_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<OxErrModule>("expected");
    QTest::addColumn<QDataStream::Status>("status");
    QTest::addColumn<qint64>("position");

    const QByteArray example = workedExampleBytes();
    // The rows below cut and patch at fixed offsets, so the size is checked first; on a mismatch
    // QCOMPARE returns before any row is added.
    QCOMPARE(example.size(), 136);

    // A failed string read gives a string of length 0, a failed integer 0.
    const QString lengthZero = QLatin1String("");
    // The result when the sub-module map cannot be read completely: the fields before it keep
    // their values, but the map is empty. Even a sub-module whose name and symbol were already
    // read is dropped.
    OxErrModule headOnly = workedExample();
    headOnly.subModules.clear();
    headOnly.headerBaseName = lengthZero;

    // The symbol's count occupies bytes 98 to 101, so only two of its four bytes are present. The
    // reader still consumes them and ends at 100.
    QTest::newRow("first 100 bytes (inside the second entry's symbol count)")
        << example.left(100) << headOnly << QDataStream::ReadPastEnd << qint64(100);

    // At offset 128 the sub-module map is already complete, so it is kept and only the last string
    // fails.
    OxErrModule allButTail = workedExample();
    allButTail.headerBaseName = lengthZero;
    QTest::newRow("first 128 bytes (all but headerBaseName)")
        << example.left(128) << allButTail << QDataStream::ReadPastEnd << qint64(128);

    QByteArray countThree = example.left(128);
    // After two entries the reader stands at 128, the end of the shortened data, where the key of
    // the promised third entry would begin.
    countThree.replace(58, 4, OxErrTest::bytesFromHex("00000003"));
    QTest::newRow("errorCodes count 3 with two entries")
        << countThree << headOnly << QDataStream::ReadPastEnd << qint64(128);

    QTest::newRow("ends after the sub-module count")
        << example.left(24) << headOnly << QDataStream::ReadPastEnd << qint64(24);

    OxErrModule nothing;
    nothing.moduleName = lengthZero;
    nothing.textContext = lengthZero;
    nothing.textFile = lengthZero;
    nothing.headerBaseName = lengthZero;
    QTest::newRow("no data") << QByteArray() << nothing << QDataStream::ReadPastEnd << qint64(0);

    // An odd byte count cannot hold UTF-16: the string is null and its
    // characters stay unread.
    OxErrModule oddTail = workedExample();
    oddTail.headerBaseName = QString();
    // The count 3 is consumed and then rejected, so the position is 128 + 4 = 132 and the three
    // bytes after it are not read.
    QTest::newRow("odd byte count of headerBaseName")
        << example.left(128) + OxErrTest::bytesFromHex("00000003 006100") << oddTail
        << QDataStream::ReadCorruptData << qint64(132);

    // A count far beyond the data costs only the reads up to its end.
    QByteArray hugeCount = example;
    // The tail is still present here, so the third entry takes 00000004 as its key and 00610078 as
    // its symbol's byte count. That brings the reader to 136, where no characters follow and the
    // loop has to end.
    hugeCount.replace(58, 4, OxErrTest::bytesFromHex("FFFFFFFF"));
    OxErrModule hugeRead = headOnly;
    QTest::newRow("errorCodes count 0xFFFFFFFF")
        << hugeCount << hugeRead << QDataStream::ReadPastEnd << qint64(136);
}

void TestStream::readCutOrDamaged()
{
    QFETCH(QByteArray, bytes);
    QFETCH(OxErrModule, expected);
    QFETCH(QDataStream::Status, status);
    QFETCH(qint64, position);

    // Starting from old values shows that a failed read leaves none of them behind either.
    OxErrModule module = filledModule();
    const ReadResult result = read(bytes, module);
    QCOMPARE(result.status, status);
    QCOMPARE(result.position, position);
    QCOMPARE(OxErrTest::moduleDifference(expected, module), QString());
}

void TestStream::keyTwice()
{
    // Two sub-modules under 0x400: the first read "A", then "B".
    const QByteArray bytes =
        OxErrTest::bytesFromHex(ModuleHead) +
        OxErrTest::bytesFromHex("00000002"
                                "00000400 00000002 0041 FFFFFFFF 00000401 00000000"
                                "00000400 00000002 0042 FFFFFFFF 00000402 00000000") +
        OxErrTest::bytesFromHex(ModuleTail);
    OxErrModule module;
    QCOMPARE(read(bytes, module).status, QDataStream::Ok);
    QCOMPARE(module.subModules.size(), 2);
    QCOMPARE(module.subModules.count(0x400u), 2);
    // The later-read entry stands before the earlier one.
    QCOMPARE(module.subModules.first().name, QStringLiteral("B"));
    QCOMPARE(module.subModules.last().name, QStringLiteral("A"));
    QCOMPARE(module.subModules.first().code, 0x402);
    // Written again, they come back in the order in which they were read.
    QCOMPARE(write(module).toHex(' '), bytes.toHex(' '));

    // The same for the error entries of a sub-module.
    const QByteArray entries = OxErrTest::bytesFromHex("00000002"
                                                       "00000005 00000002 0058 00000000 00000005"
                                                       "00000005 00000002 0059 FFFFFFFF 00000006");
    OxErrSymbolTextMap map;
    QCOMPARE(read(entries, map).status, QDataStream::Ok);
    QCOMPARE(map.count(5u), 2);
    QCOMPARE(map.first().symbol, QStringLiteral("Y"));
    QCOMPARE(map.last().symbol, QStringLiteral("X"));
    QCOMPARE(writeValue(map).toHex(' '), entries.toHex(' '));
}

void TestStream::mapReadOnStreamInError_data()
{
    QTest::addColumn<QDataStream::Status>("earlier");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<OxErrSymbolTextMap>("expected");
    QTest::addColumn<QDataStream::Status>("status");

    // One complete entry in 24 bytes: count 1, key 5, symbol "X", text "T", code 5.
    const QByteArray oneEntry =
        OxErrTest::bytesFromHex("00000001 00000005 00000002 0058 00000002 0054 00000005");
    OxErrSymbolTextMap five;
    five.insert(5u, entry("X", "T", 5));

    QTest::newRow("no earlier error") << QDataStream::Ok << oneEntry << five << QDataStream::Ok;
    // QDataStream keeps its first error until the status is reset. The reader therefore has to
    // clear it to notice errors of its own, and put it back when the map was read without one.
    QTest::newRow("after damaged data: read, earlier error set again")
        << QDataStream::ReadCorruptData << oneEntry << five << QDataStream::ReadCorruptData;
    QTest::newRow("after the end: read, earlier error set again")
        << QDataStream::ReadPastEnd << oneEntry << five << QDataStream::ReadPastEnd;
    // The new ReadPastEnd replaces the earlier ReadCorruptData, which is possible only if the
    // status was cleared before the count was read.
    QTest::newRow("data exhausted: count fails, map empty")
        << QDataStream::ReadCorruptData << QByteArray() << OxErrSymbolTextMap()
        << QDataStream::ReadPastEnd;
    QTest::newRow("its own error stays: odd byte count")
        << QDataStream::ReadPastEnd << OxErrTest::bytesFromHex("00000001 00000005 00000003 0058")
        << OxErrSymbolTextMap() << QDataStream::ReadCorruptData;
    QTest::newRow("its own error stays: count 2, one entry")
        << QDataStream::ReadCorruptData
        << oneEntry.left(3).append(OxErrTest::bytesFromHex("02")).append(oneEntry.mid(4))
        << OxErrSymbolTextMap() << QDataStream::ReadPastEnd;
}

void TestStream::mapReadOnStreamInError()
{
    QFETCH(QDataStream::Status, earlier);
    QFETCH(QByteArray, bytes);
    QFETCH(OxErrSymbolTextMap, expected);
    QFETCH(QDataStream::Status, status);

    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QDataStream stream(&buffer);
    stream.setVersion(QDataStream::Qt_4_8);
    // Puts the stream in the state that a failed earlier field would leave, while the position
    // stays at 0 so the map's data can still be read.
    stream.setStatus(earlier);

    // Entries held before do not survive the read.
    OxErrSymbolTextMap map;
    // No row uses key 9, so finding it after the read would mean that the map was not emptied.
    map.insert(9u, entry("OLD", "old", 9));
    stream >> map;
    QCOMPARE(stream.status(), status);
    QCOMPARE(
        OxErrTest::mapDifference(QStringLiteral("map"), expected, map, OxErrTest::entryDifference),
        QString());
}

// Runs the tests without a GUI application. The moc output is included below because the Q_OBJECT
// class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestStream)
#include "tst_stream.moc"
