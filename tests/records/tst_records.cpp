// The catalogue records and maps as a caller of the library uses them:
// initial values, equality, map order and the independence of copies.

#include <oxerr/oxerrrecords.h>

#include <QtTest/QtTest>

namespace {

// The two-argument constructor leaves the code at 0, so it is set afterwards. The strings are
// never null here, because every caller passes a literal.
OxErrSymbolText entry(const char* symbol, const char* text, int code)
{
    OxErrSymbolText result(QString::fromUtf8(symbol), QString::fromUtf8(text));
    result.code = code;
    return result;
}

// Leaves errorCodes empty. A test that needs entries inserts them into the returned record or,
// once it is filed, into the one in the map.
OxErrSubModule subModule(const QString& name, const QString& symbol, int code)
{
    OxErrSubModule result;
    result.name = name;
    result.symbol = symbol;
    result.code = code;
    return result;
}

// The 32 bits of a code as the signed long key of OxErrMap.
long signedKey(quint32 code)
{
    // The step through qint32 matters where long has 64 bits: 0xFFFFFFFF becomes -1, while a
    // direct conversion would give 4294967295, another key.
    return long(qint32(code));
}

} // namespace

// QtTest runs the private slots in the order of declaration. A slot ending in _data is not a test
// itself: it fills the table first, and the slot of the same name then runs once per row, fetching
// the columns by name.
class TestRecords : public QObject
{
    Q_OBJECT

private slots:
    void initialValues();
    void symbolTextEquality_data();
    void symbolTextEquality();
    void subModuleEquality_data();
    void subModuleEquality();
    void subModuleMapEquality();
    void mapOrder_data();
    void mapOrder();
    void valueOfMissingKey();
    void copiesAreIndependent_data();
    void copiesAreIndependent();
    void moduleCopiesAreIndependent();
    void selfAssignment();
};

void TestRecords::initialValues()
{
    const OxErrSymbolText symbolText;
    // isNull() is stricter than a comparison with QString(), since QString's equality treats null
    // and empty as the same.
    QVERIFY(symbolText.symbol.isNull());
    QVERIFY(symbolText.text.isNull());
    QCOMPARE(symbolText.code, 0);

    const OxErrSymbolText constructed(QStringLiteral("AXIS_ERR"), QStringLiteral("Axis text"));
    QCOMPARE(constructed.symbol, QStringLiteral("AXIS_ERR"));
    QCOMPARE(constructed.text, QStringLiteral("Axis text"));
    QCOMPARE(constructed.code, 0);

    const OxErrSubModule sub;
    QVERIFY(sub.errorCodes.isEmpty());
    QVERIFY(sub.name.isNull());
    QVERIFY(sub.symbol.isNull());
    // -1 rather than 0, because 0 is itself a usable sub-module code and key.
    QCOMPARE(sub.code, -1);

    const OxErrModule module;
    QVERIFY(module.subModules.isEmpty());
    QVERIFY(module.moduleName.isNull());
    QCOMPARE(module.moduleCode, 0);
    QVERIFY(module.textContext.isNull());
    QVERIFY(module.textFile.isNull());
    QVERIFY(module.headerBaseName.isNull());

    QVERIFY(OxErrMap().isEmpty());
}

// Each row marked unequal changes a single field against the reference, so an equality that left
// out that field would fail on that row. The string literals become QString on their way into the
// table.
void TestRecords::symbolTextEquality_data()
{
    QTest::addColumn<QString>("referenceText"); // the other side: symbol "E", code 1
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("equal");

    QTest::newRow("all fields equal") << "T"
                                      << "E"
                                      << "T" << 1 << true;
    QTest::newRow("symbol differs") << "T"
                                    << "F"
                                    << "T" << 1 << false;
    QTest::newRow("symbol differs in case") << "T"
                                            << "e"
                                            << "T" << 1 << false;
    QTest::newRow("text differs") << "T"
                                  << "E"
                                  << "U" << 1 << false;
    QTest::newRow("text has a trailing blank") << "T"
                                               << "E"
                                               << "T " << 1 << false;
    QTest::newRow("code differs") << "T"
                                  << "E"
                                  << "T" << 2 << false;
    // The low bits equal the reference's code 1, so a comparison that masked bit 31 away would
    // wrongly call these two equal.
    QTest::newRow("code has bit 31") << "T"
                                     << "E"
                                     << "T" << int(0x80000001u) << false;
    const QString empty(QLatin1String(""));
    // Guards the row below: were this string null, the row would compare null with null and prove
    // nothing about empty text.
    QVERIFY(!empty.isNull());
    QTest::newRow("null text equals empty text") << QString() << "E" << empty << 1 << true;
    QTest::newRow("null text differs from a text") << QString() << "E"
                                                   << "T" << 1 << false;
}

void TestRecords::symbolTextEquality()
{
    QFETCH(QString, referenceText);
    QFETCH(QString, symbol);
    QFETCH(QString, text);
    QFETCH(int, code);
    QFETCH(bool, equal);

    OxErrSymbolText reference(QStringLiteral("E"), referenceText);
    reference.code = 1;
    OxErrSymbolText other(symbol, text);
    other.code = code;
    // Both operand orders are tried, so an equality that treats its two sides differently cannot
    // pass.
    QCOMPARE(other == reference, equal);
    QCOMPARE(reference == other, equal);
}

void TestRecords::subModuleEquality_data()
{
    QTest::addColumn<QString>("referenceName"); // the other side: symbol "SUB", code 0x400
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("equal");

    QTest::newRow("all fields equal") << "Drive"
                                      << "Drive"
                                      << "SUB" << 0x400 << true;
    QTest::newRow("name differs") << "Drive"
                                  << "drive"
                                  << "SUB" << 0x400 << false;
    QTest::newRow("symbol differs") << "Drive"
                                    << "Drive"
                                    << "SUB2" << 0x400 << false;
    QTest::newRow("code differs") << "Drive"
                                  << "Drive"
                                  << "SUB" << 0x800 << false;
    // -1 is the code of a sub-module that was never given one; it must not match a real code such
    // as 0x400.
    QTest::newRow("no code") << "Drive"
                             << "Drive"
                             << "SUB" << -1 << false;
    const QString empty(QLatin1String(""));
    QVERIFY(!empty.isNull());
    QTest::newRow("null name equals empty name") << QString() << empty << "SUB" << 0x400 << true;
}

void TestRecords::subModuleEquality()
{
    QFETCH(QString, referenceName);
    QFETCH(QString, name);
    QFETCH(QString, symbol);
    QFETCH(int, code);
    QFETCH(bool, equal);

    // The entries take no part: each side holds different ones.
    OxErrSubModule reference = subModule(referenceName, QStringLiteral("SUB"), 0x400);
    reference.errorCodes.insert(1, entry("E_1", "One", 1));
    // Built from the row's values alone. With two entries here against one in the reference, the
    // maps differ in size as well as in keys, and still must not affect the result.
    OxErrSubModule other = subModule(name, symbol, code);
    other.errorCodes.insert(2, entry("E_2", "Two", 2));
    other.errorCodes.insert(3, entry("E_3", "Three", 3));
    QCOMPARE(other == reference, equal);
    QCOMPARE(reference == other, equal);
}

void TestRecords::subModuleMapEquality()
{
    // QMap's equality uses the records' own: sub-modules that differ only in
    // their entries make equal maps.
    OxErrSubModuleMap first;
    first.insert(0x400, subModule(QStringLiteral("Drive"), QStringLiteral("SUB"), 0x400));
    // operator[] returns a reference to the record inside the map, so the entry lands in first
    // only; second keeps a sub-module without entries.
    first[0x400].errorCodes.insert(1, entry("E_1", "One", 1));
    OxErrSubModuleMap second;
    second.insert(0x400, subModule(QStringLiteral("Drive"), QStringLiteral("SUB"), 0x400));
    QVERIFY(first == second);

    // The record is the same as in second, with code 0x400, and only the key differs. The map does
    // not derive its key from the record's code, so both count separately.
    OxErrSubModuleMap otherKey;
    otherKey.insert(0x800, subModule(QStringLiteral("Drive"), QStringLiteral("SUB"), 0x400));
    QVERIFY(!(first == otherKey));

    // Entry maps do notice a changed text. Whoever needs to compare sub-modules with their
    // contents must therefore compare errorCodes as well.
    OxErrSymbolTextMap entries;
    entries.insert(1, entry("E_1", "One", 1));
    OxErrSymbolTextMap otherText;
    otherText.insert(1, entry("E_1", "Uno", 1));
    QVERIFY(!(entries == otherText));
}

void TestRecords::mapOrder_data()
{
    QTest::addColumn<QList<quint32>>("codes");         // in the order of insertion
    QTest::addColumn<QList<quint32>>("unsignedOrder"); // the record maps
    QTest::addColumn<QList<qint64>>("signedOrder");    // OxErrMap

    // As a signed number 0x80000001 is -2147483647, so it comes before 2 in OxErrMap but after it
    // in the record maps.
    QTest::newRow("bit 31 and a low code")
        << QList<quint32>{0x80000001u, 0x00000002u} << QList<quint32>{0x00000002u, 0x80000001u}
        << QList<qint64>{-2147483647, 2};
    // The smallest signed value is written as a subtraction in qint64, because 2147483648 does not
    // fit a 32-bit int and neither would the step below -2147483647.
    QTest::newRow("the ends of both ranges")
        << QList<quint32>{0xFFFFFFFFu, 0u, 0x7FFFFFFFu, 0x80000000u}
        << QList<quint32>{0u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}
        << QList<qint64>{-2147483647 - qint64(1), -1, 0, 0x7FFFFFFF};
    // 0x80300401 is 2150630401 unsigned; less 2^32 that makes -2144336895, which moves it from
    // last place to first.
    QTest::newRow("codes of one module")
        << QList<quint32>{0x80300401u, 0x00300401u, 0x00300800u}
        << QList<quint32>{0x00300401u, 0x00300800u, 0x80300401u}
        << QList<qint64>{qint64(0x80300401u) - (qint64(1) << 32), 0x00300401, 0x00300800};
}

void TestRecords::mapOrder()
{
    QFETCH(QList<quint32>, codes);
    QFETCH(QList<quint32>, unsignedOrder);
    QFETCH(QList<qint64>, signedOrder);

    OxErrSymbolTextMap entries;
    OxErrSubModuleMap subModules;
    OxErrMap texts;
    for (const quint32 code : codes) {
        entries.insert(code, entry("E", "T", int(code)));
        subModules.insert(code, subModule(QStringLiteral("S"), QStringLiteral("S"), int(code)));
        texts.insert(signedKey(code), QStringLiteral("T"));
    }

    // Comparing whole key lists checks the number of entries along with their order: a key lost or
    // merged with another would shorten the list.
    QList<quint32> entryKeys;
    for (auto it = entries.cbegin(); it != entries.cend(); ++it)
        entryKeys << it.key();
    QCOMPARE(entryKeys, unsignedOrder);
    QList<quint32> subModuleKeys;
    for (auto it = subModules.cbegin(); it != subModules.cend(); ++it)
        subModuleKeys << it.key();
    QCOMPARE(subModuleKeys, unsignedOrder);
    // Widened to qint64 so that the expected values hold whether long has 32 or 64 bits.
    QList<qint64> textKeys;
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        textKeys << qint64(it.key());
    QCOMPARE(textKeys, signedOrder);
}

void TestRecords::valueOfMissingKey()
{
    OxErrSubModuleMap subModules;
    subModules.insert(0x800, subModule(QStringLiteral("Limits"), QStringLiteral("SUB"), 0x800));
    subModules[0x800].errorCodes.insert(1, entry("E_1", "One", 1));
    // The binding compiles only while OxErrSubModuleMap is this QMap or publicly derives from it.
    // Called through the base, value() is QMap's own: for a missing key it returns a
    // default-constructed record and inserts nothing.
    const QMap<unsigned int, OxErrSubModule>& base = subModules;
    const OxErrSubModule missing = base.value(0x400);
    QCOMPARE(missing.code, -1);
    QVERIFY(missing.errorCodes.isEmpty());
    QVERIFY(missing.name.isNull());
    QVERIFY(missing.symbol.isNull());

    OxErrSymbolTextMap entries;
    entries.insert(1, entry("E_1", "One", 1));
    const OxErrSymbolText missingEntry = entries.value(2);
    // Unlike the -1 of a missing sub-module, this 0 could also be the code of a stored entry, so
    // the code alone does not show that the key was missing.
    QCOMPARE(missingEntry.code, 0);
    QVERIFY(missingEntry.symbol.isNull());
    QVERIFY(missingEntry.text.isNull());

    OxErrMap texts;
    texts.insert(-1, QStringLiteral("T"));
    // 0x7FFFFFFF and 0xFFFFFFFF differ in bit 31 only, yet they become 2147483647 and -1, and only
    // the second finds the text filed under -1.
    QVERIFY(texts.value(signedKey(0x7FFFFFFFu)).isNull());
    QCOMPARE(texts.value(signedKey(0xFFFFFFFFu)), QStringLiteral("T"));
}

void TestRecords::copiesAreIndependent_data()
{
    QTest::addColumn<bool>("assign");
    QTest::newRow("copy constructor") << false;
    QTest::newRow("assignment") << true;
}

void TestRecords::copiesAreIndependent()
{
    QFETCH(bool, assign);

    OxErrSubModule original = subModule(QStringLiteral("Drive"), QStringLiteral("SUB"), 0x400);
    original.errorCodes.insert(1, entry("E_1", "One", 1));
    original.errorCodes.insert(2, entry("E_2", "Two", 2));

    OxErrSubModule copy;
    if (assign)
        copy = original;
    else
        copy = OxErrSubModule(original);
    // The maps are compared directly, since the equality of the sub-modules would ignore their
    // entries.
    QCOMPARE(copy.errorCodes, original.errorCodes);
    QCOMPARE(copy.code, 0x400);

    // Adds, edits in place and removes, as each is a separate way to write through to data still
    // shared with the original. The copy then holds keys 1 and 3, the original 1 and 2.
    copy.errorCodes.insert(3, entry("E_3", "Three", 3));
    copy.errorCodes[1].text = QStringLiteral("Changed");
    copy.errorCodes.remove(2);
    copy.name = QStringLiteral("Other");

    // Both sides now hold two entries, so the size alone would not reveal a shared map; the checks
    // of keys 1, 2 and 3 do.
    QCOMPARE(original.errorCodes.size(), 2);
    QCOMPARE(original.errorCodes.value(1).text, QStringLiteral("One"));
    QCOMPARE(original.errorCodes.value(2).symbol, QStringLiteral("E_2"));
    QVERIFY(!original.errorCodes.contains(3));
    QCOMPARE(original.name, QStringLiteral("Drive"));

    // And the other way round.
    original.errorCodes.clear();
    QCOMPARE(copy.errorCodes.size(), 2);
}

void TestRecords::moduleCopiesAreIndependent()
{
    OxErrModule original;
    original.moduleCode = 0x300000;
    original.subModules.insert(0x400,
                               subModule(QStringLiteral("Drive"), QStringLiteral("SUB"), 0x400));
    original.subModules[0x400].errorCodes.insert(1, entry("E_1", "One", 1));

    OxErrModule copy(original);
    // Reaches through two nested maps: the copy needs its own sub-module map and, within it, its
    // own entry map, or the new entry would show up in the original too.
    copy.subModules[0x400].errorCodes.insert(2, entry("E_2", "Two", 2));
    copy.subModules.insert(0x800, OxErrSubModule());
    copy.moduleCode = 0x400000;

    QCOMPARE(original.subModules.size(), 1);
    QCOMPARE(original.subModules.value(0x400).errorCodes.size(), 1);
    QCOMPARE(original.moduleCode, 0x300000);
    QCOMPARE(copy.subModules.value(0x400).errorCodes.size(), 2);
}

void TestRecords::selfAssignment()
{
    OxErrSymbolText symbolText = entry("E_1", "One", 1);
    // The reference makes source and target the same object without a literal self-assignment,
    // which compilers may warn about. An assignment that cleared its target before reading the
    // source would lose the strings here.
    const OxErrSymbolText& sameEntry = symbolText;
    symbolText = sameEntry;
    QCOMPARE(symbolText.symbol, QStringLiteral("E_1"));
    QCOMPARE(symbolText.text, QStringLiteral("One"));
    QCOMPARE(symbolText.code, 1);

    OxErrSubModule sub = subModule(QStringLiteral("Drive"), QStringLiteral("SUB"), 0x400);
    sub.errorCodes.insert(1, symbolText);
    const OxErrSubModule& sameSub = sub;
    sub = sameSub;
    // The entry map must survive as well, not just the plain fields.
    QCOMPARE(sub.errorCodes.size(), 1);
    QCOMPARE(sub.name, QStringLiteral("Drive"));
}

// Runs the tests without creating an application object; nothing here needs an event loop.
QTEST_APPLESS_MAIN(TestRecords)

#include "tst_records.moc"
