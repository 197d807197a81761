// The nine queries answered from an installed catalogue: the axis example
// code by code, the two code ranges whose errors are filed under the whole
// code, and answers that are found but empty.

#include "databasefixture.h"

#include <QtTest/QtTest>

using namespace DatabaseFixture;

namespace {

// Builds an expected answer from literals in source. Passing an empty literal stores an empty
// string, while a null pointer would store a null one, a difference the tests below care about.
OxErrMap mapOf(std::initializer_list<std::pair<long, const char*>> entries)
{
    OxErrMap map;
    for (const auto& entry : entries)
        map.insert(entry.first, QString::fromUtf8(entry.second));
    return map;
}

// Entries of the range fixtures: the code as key and a text naming where the
// entry is filed ("whole" under the whole code, "global" under the masked key
// in the global sub-module, "own" under the masked key in sub-module 0x20000).
QString rangeText(const char* place, quint32 key)
{
    // The eight-digit, zero-padded, lowercase form has to match the literals in
    // specialRanges_data: place "own" with key 0x80000021 gives "own 80000021".
    return QStringLiteral("%1 %2").arg(QLatin1String(place)).arg(key, 8, 16, QLatin1Char('0'));
}

// Derives the symbol from the text, so a row of specialRanges needs no symbol column: "whole
// 850000ff" becomes "WHOLE_850000FF". A null text, which stands for "not found", stays null.
QString rangeSymbol(const QString& text)
{
    return text.isNull() ? QString() : text.toUpper().replace(QLatin1Char(' '), QLatin1Char('_'));
}

// Writes one text line and one define per key, in list order. For "whole" and 0x85000020 that is
// the text "whole 85000020" followed by a define of WHOLE_85000020 as 0x85000020. The place word
// keeps symbols distinct when two lists with the same keys go into one header.
QString rangeDefines(const char* place, const QList<quint32>& keys)
{
    QString text;
    for (quint32 key : keys) {
        const QString entry = rangeText(place, key);
        text += QStringLiteral("//**Text:%1\n#define %2 0x%3\n")
                    .arg(entry, rangeSymbol(entry))
                    .arg(key, 8, 16, QLatin1Char('0'));
    }
    return text;
}

// The first two codes are the lowest and highest inside 0x85000020-0x850000FF; the last two lie
// one below and one above it. bridgeWhole follows the same pattern for 0x81820001-0x81820020.
const QList<quint32> plcWhole = {0x85000020u, 0x850000FFu, 0x8500001Fu, 0x85000100u};
// The codes of plcWhole in the same order, reduced to bit 31 and the low ten bits: 0x85000100 &
// 0x800003FF is 0x80000100. Change both lists together, and the rows of specialRanges_data with
// them.
const QList<quint32> plcMasked = {0x80000020u, 0x800000FFu, 0x8000001Fu, 0x80000100u};
const QList<quint32> bridgeWhole = {0x81820001u, 0x81820020u, 0x81820000u, 0x81820021u};
const QList<quint32> bridgeMasked = {0x80000001u, 0x80000020u, 0x80000000u, 0x80000021u};

// Module 0x5000000 keeps everything in its global sub-module (sub-module key
// 0); module 0x1800000 has sub-module 0x20000 and a global sub-module.
QString plcHeader(bool whole, bool masked)
{
    // With both flags set, whole and masked entries share the one global section, so the answer
    // shows which key was asked for first. The parentheses are needed because + binds tighter than
    // the conditional operator.
    return QStringLiteral("//**ModuleCode:0x5000000\n//**ModuleName:Ranges low\n"
                          "//**ErrBeginGlobalErrorCodes\n") +
           (whole ? rangeDefines("whole", plcWhole) : QString()) +
           (masked ? rangeDefines("global", plcMasked) : QString()) +
           QStringLiteral("//**ErrEndErrorCodes\n");
}

// ownMasked and globalMasked file the same four keys in two different sub-modules. Only the text
// tells them apart: "own 80000001" against "global 80000001". Whole-code entries go into
// sub-module 0x20000 and not into the global one.
QString bridgeHeader(bool whole, bool ownMasked, bool globalMasked)
{
    return QStringLiteral("//**ModuleCode:0x1800000\n//**ModuleName:Ranges high\n"
                          "//**ErrBeginSubModules\n//**Name:Bridge\n"
                          "#define BRIDGE_SUB 0x20000\n//**ErrEndSubModules\n"
                          "//**ErrBeginErrorCodes:BRIDGE_SUB\n") +
           (whole ? rangeDefines("whole", bridgeWhole) : QString()) +
           (ownMasked ? rangeDefines("own", bridgeMasked) : QString()) +
           QStringLiteral("//**ErrEndErrorCodes\n//**ErrBeginGlobalErrorCodes\n") +
           (globalMasked ? rangeDefines("global", bridgeMasked) : QString()) +
           QStringLiteral("//**ErrEndErrorCodes\n");
}

} // namespace

// initTestCase compiles the catalogues once into subdirectories of a temporary root, and the
// data-driven tests only read them. Each test first points the locations at one catalogue
// directory and then constructs its own database, so no database object is shared between rows.
// foundEmptyIsNotNull needs strings stored in a particular state and therefore writes its own
// container into a separate directory.
class TestDatabaseQueries : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void workedExample_data();
    void workedExample();

    void specialRanges_data();
    void specialRanges();

    void foundEmptyIsNotNull();

private:
    // Owns the fixture tree on disk and removes it when the test object is destroyed, so the paths
    // below stay valid through every test.
    QTemporaryDir m_root;
    QString m_axis;
    // A directory into which nothing is compiled. It is the second argument of every setLocations
    // call here, so a found answer has to come from the first.
    QString m_empty;
};

// Qt Test runs this before the other test functions and skips them if a check here fails, so no
// row is judged against a half-built fixture.
void TestDatabaseQueries::initTestCase()
{
    QVERIFY(m_root.isValid());
    QDir root(m_root.path());
    // One directory per fixture. The last four names are also the values of the "fixture" column
    // in specialRanges_data and must stay the same as there.
    for (const char* name : {"axis", "empty", "whole", "masked", "both", "own"})
        QVERIFY(root.mkdir(QLatin1String(name)));
    m_axis = root.filePath(QStringLiteral("axis"));
    m_empty = root.filePath(QStringLiteral("empty"));
    QVERIFY(!compileHeader(examplePath(QStringLiteral("axis_errors.h")), m_axis).isEmpty());

    // whole: only whole-code entries; masked: only masked-key entries;
    // both: all of them; own: masked keys in sub-module 0x20000 alone.
    const QString whole = root.filePath(QStringLiteral("whole"));
    QVERIFY(!compileText(plcHeader(true, false), whole).isEmpty());
    // Both modules can share a directory because their codes differ, 0x5000000 and 0x1800000. One
    // fixture name thus serves the rows of both ranges.
    QVERIFY(!compileText(bridgeHeader(true, false, false), whole).isEmpty());
    const QString masked = root.filePath(QStringLiteral("masked"));
    QVERIFY(!compileText(plcHeader(false, true), masked).isEmpty());
    // The masked keys are filed in the own and the global sub-module alike, so these rows reveal
    // which of the two is preferred.
    QVERIFY(!compileText(bridgeHeader(false, true, true), masked).isEmpty());
    const QString both = root.filePath(QStringLiteral("both"));
    QVERIFY(!compileText(plcHeader(true, true), both).isEmpty());
    QVERIFY(!compileText(bridgeHeader(true, true, true), both).isEmpty());
    // Only the bridge module has a sub-module besides the global one, so this fixture has no
    // counterpart for 0x5000000. Without global entries it shows where the own sub-module's masked
    // key is not consulted.
    QVERIFY(!compileText(bridgeHeader(false, true, false), root.filePath(QStringLiteral("own")))
                 .isEmpty());
}

void TestDatabaseQueries::workedExample_data()
{
    // Every row must stream its values in this column order and with exactly these types, which is
    // why the codes are long literals or casts to long.
    QTest::addColumn<long>("code");
    QTest::addColumn<QString>("moduleName");
    QTest::addColumn<QString>("subModuleName");
    QTest::addColumn<QString>("subModuleSymbol");
    QTest::addColumn<QString>("errorText");
    QTest::addColumn<QString>("errorSymbol");
    QTest::addColumn<OxErrMap>("subModules");
    QTest::addColumn<OxErrMap>("texts");
    QTest::addColumn<OxErrMap>("symbols");

    const QString axis = QStringLiteral("Axis control");
    const QString drive = QStringLiteral("Drive interface");
    const QString driveSymbol = QStringLiteral("AXIS_SUB_DRIVE");
    const QString limits = QStringLiteral("Limit switches");
    const QString limitsSymbol = QStringLiteral("AXIS_SUB_LIMITS");
    const QString notInitialised = QStringLiteral("Axis module not initialised");
    const QString notInitialisedSymbol = QStringLiteral("AXIS_ERR_NOT_INITIALISED");
    // The whole module's list is expected for every code of the module, even for one whose own
    // sub-module is not filed.
    const OxErrMap subModules =
        mapOf({{0, "global_SubModule"}, {0x400, "Drive interface"}, {0x800, "Limit switches"}});
    // The keys are the low part of the code: 0x300401 splits into module 0x300000, sub-module
    // 0x400 and error key 1.
    const OxErrMap driveTexts = mapOf({{1, "Drive not ready"}, {2, "Drive overtemperature"}});
    const OxErrMap driveSymbols =
        mapOf({{1, "AXIS_ERR_DRIVE_NOT_READY"}, {2, "AXIS_ERR_DRIVE_HOT"}});
    // Expected when the module is not installed, the sub-module is not filed, or it is filed
    // without entries.
    const OxErrMap none;

    QTest::newRow("0x300401 drive entry")
        << 0x300401L << axis << drive << driveSymbol << QStringLiteral("Drive not ready")
        << QStringLiteral("AXIS_ERR_DRIVE_NOT_READY") << subModules << driveTexts << driveSymbols;
    QTest::newRow("0x300402 second drive entry")
        << 0x300402L << axis << drive << driveSymbol << QStringLiteral("Drive overtemperature")
        << QStringLiteral("AXIS_ERR_DRIVE_HOT") << subModules << driveTexts << driveSymbols;
    // Key 3 is in neither the drive nor the global sub-module, so text and symbol are null, while
    // the list queries still return all drive entries.
    QTest::newRow("0x300403 entry filed nowhere")
        << 0x300403L << axis << drive << driveSymbol << QString() << QString() << subModules
        << driveTexts << driveSymbols;
    // Bit 31 does not affect the module or sub-module but belongs to the error key, here
    // 0x80000001, so drive entry 1 must not answer. The cast through qint32 makes the value
    // negative whether long has 32 or 64 bits.
    QTest::newRow("0x80300401 bit 31 filed nowhere")
        << long(qint32(0x80300401u)) << axis << drive << driveSymbol << QString() << QString()
        << subModules << driveTexts << driveSymbols;
    QTest::newRow("0x300400 sub-module itself")
        << 0x300400L << axis << drive << driveSymbol << QString() << QString() << subModules
        << driveTexts << driveSymbols;
    // The limit switches hold no key 1, so text and symbol fall back to key 1 of the global
    // sub-module. The list queries do not fall back and stay empty.
    QTest::newRow("0x300801 sub-module without the entry")
        << 0x300801L << axis << limits << limitsSymbol << notInitialised << notInitialisedSymbol
        << subModules << none << none;
    QTest::newRow("0x300800 sub-module without entries")
        << 0x300800L << axis << limits << limitsSymbol << QString() << QString() << subModules
        << none << none;
    // The fallback to the global entry works even though sub-module 0xC00 does not exist; only its
    // name and symbol are null.
    QTest::newRow("0x300C01 sub-module not filed")
        << 0x300C01L << axis << QString() << QString() << notInitialised << notInitialisedSymbol
        << subModules << none << none;
    QTest::newRow("0x300C00 sub-module not filed, no entry")
        << 0x300C00L << axis << QString() << QString() << QString() << QString() << subModules
        << none << none;
    QTest::newRow("0x300001 global sub-module")
        << 0x300001L << axis << QStringLiteral("global_SubModule")
        << QStringLiteral("GLOBAL_SUBMODULE") << notInitialised << notInitialisedSymbol
        << subModules << mapOf({{1, "Axis module not initialised"}})
        << mapOf({{1, "AXIS_ERR_NOT_INITIALISED"}});
    QTest::newRow("0x400401 module not installed")
        << 0x400401L << QString() << QString() << QString() << QString() << QString() << none
        << none << none;
    // As a 32-bit value -1 has every bit set; without bit 31, the module part is 0x7FF00000.
    QTest::newRow("-1 module 0x7ff00000 not installed")
        << -1L << QString() << QString() << QString() << QString() << QString() << none << none
        << none;
}

void TestDatabaseQueries::workedExample()
{
    QFETCH(long, code);
    QFETCH(QString, moduleName);
    QFETCH(QString, subModuleName);
    QFETCH(QString, subModuleSymbol);
    QFETCH(QString, errorText);
    QFETCH(QString, errorSymbol);
    QFETCH(OxErrMap, subModules);
    QFETCH(OxErrMap, texts);
    QFETCH(OxErrMap, symbols);

    setLocations(m_axis, m_empty);
    OxErrDataBase database;
    // The queries run while this array is initialised, in the order listed, so all five answers
    // exist before the first comparison.
    const struct
    {
        const char* query;
        QString answer;
        QString expected;
    } strings[] = {
        {"getModuleName", database.getModuleName(code), moduleName},
        {"getSubModuleName", database.getSubModuleName(code), subModuleName},
        {"getSubModuleSymbol", database.getSubModuleSymbol(code), subModuleSymbol},
        {"getErrorText", database.getErrorText(code), errorText},
        {"getErrorSymbol", database.getErrorSymbol(code), errorSymbol},
    };
    for (const auto& string : strings) {
        // QString compares null and empty as equal, so nullness is checked separately: null means
        // not found, empty means found without text.
        if (string.answer != string.expected || string.answer.isNull() != string.expected.isNull())
            QFAIL(qPrintable(QStringLiteral("%1: '%2'%3, expected '%4'%5")
                                 .arg(QLatin1String(string.query), string.answer,
                                      QLatin1String(string.answer.isNull() ? " (null)" : ""),
                                      string.expected,
                                      QLatin1String(string.expected.isNull() ? " (null)" : ""))));
    }
    // The maps are compared as lists of lines, such as "1=" for key 1 with an empty text.
    QCOMPARE(mapLines(database.queryErrorSubModules(code)), mapLines(subModules));
    QCOMPARE(mapLines(database.queryErrorTexts(code)), mapLines(texts));
    QCOMPARE(mapLines(database.queryErrorSymbols(code)), mapLines(symbols));
}

void TestDatabaseQueries::specialRanges_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<long>("code");
    QTest::addColumn<QString>("text");

    // Sub-module key 0: the global sub-module is the code's own one. Inside
    // 0x85000020-0x850000FF the whole code is asked for first, then the
    // masked key; outside only the masked key.
    QTest::newRow("85000020 whole only")
        << QStringLiteral("whole") << long(qint32(0x85000020u)) << QStringLiteral("whole 85000020");
    QTest::newRow("85000020 masked only") << QStringLiteral("masked") << long(qint32(0x85000020u))
                                          << QStringLiteral("global 80000020");
    QTest::newRow("85000020 both")
        << QStringLiteral("both") << long(qint32(0x85000020u)) << QStringLiteral("whole 85000020");
    QTest::newRow("850000ff whole only")
        << QStringLiteral("whole") << long(qint32(0x850000FFu)) << QStringLiteral("whole 850000ff");
    QTest::newRow("850000ff masked only") << QStringLiteral("masked") << long(qint32(0x850000FFu))
                                          << QStringLiteral("global 800000ff");
    QTest::newRow("850000ff both")
        << QStringLiteral("both") << long(qint32(0x850000FFu)) << QStringLiteral("whole 850000ff");
    // One below the range: the whole-code entry is in the catalogue but is not asked for, so the
    // answer is null.
    QTest::newRow("8500001f whole only")
        << QStringLiteral("whole") << long(qint32(0x8500001Fu)) << QString();
    QTest::newRow("8500001f masked only") << QStringLiteral("masked") << long(qint32(0x8500001Fu))
                                          << QStringLiteral("global 8000001f");
    QTest::newRow("8500001f both")
        << QStringLiteral("both") << long(qint32(0x8500001Fu)) << QStringLiteral("global 8000001f");
    QTest::newRow("85000100 whole only")
        << QStringLiteral("whole") << long(qint32(0x85000100u)) << QString();
    QTest::newRow("85000100 masked only") << QStringLiteral("masked") << long(qint32(0x85000100u))
                                          << QStringLiteral("global 80000100");
    QTest::newRow("85000100 both")
        << QStringLiteral("both") << long(qint32(0x85000100u)) << QStringLiteral("global 80000100");
    // Sub-module key 0x20000: inside 0x81820001-0x81820020 the own sub-module
    // is asked for the whole code only, and the fallback is the global masked
    // key; outside, the own sub-module's masked key comes first.
    QTest::newRow("81820001 whole only")
        << QStringLiteral("whole") << long(qint32(0x81820001u)) << QStringLiteral("whole 81820001");
    // Entry "own 80000001" exists in this fixture too, but inside the range it is passed over for
    // the global one.
    QTest::newRow("81820001 masked own and global")
        << QStringLiteral("masked") << long(qint32(0x81820001u))
        << QStringLiteral("global 80000001");
    QTest::newRow("81820001 both")
        << QStringLiteral("both") << long(qint32(0x81820001u)) << QStringLiteral("whole 81820001");
    // The only matching entry is the own sub-module's masked key, which is not consulted inside
    // the range, so nothing is found.
    QTest::newRow("81820001 masked own only")
        << QStringLiteral("own") << long(qint32(0x81820001u)) << QString();
    QTest::newRow("81820020 whole only")
        << QStringLiteral("whole") << long(qint32(0x81820020u)) << QStringLiteral("whole 81820020");
    QTest::newRow("81820020 masked own and global")
        << QStringLiteral("masked") << long(qint32(0x81820020u))
        << QStringLiteral("global 80000020");
    QTest::newRow("81820020 both")
        << QStringLiteral("both") << long(qint32(0x81820020u)) << QStringLiteral("whole 81820020");
    QTest::newRow("81820020 masked own only")
        << QStringLiteral("own") << long(qint32(0x81820020u)) << QString();
    QTest::newRow("81820000 whole only")
        << QStringLiteral("whole") << long(qint32(0x81820000u)) << QString();
    // One below the range the preference turns round: both masked entries exist and the own one
    // wins over the global one.
    QTest::newRow("81820000 masked own and global")
        << QStringLiteral("masked") << long(qint32(0x81820000u)) << QStringLiteral("own 80000000");
    QTest::newRow("81820000 both")
        << QStringLiteral("both") << long(qint32(0x81820000u)) << QStringLiteral("own 80000000");
    QTest::newRow("81820000 masked own only")
        << QStringLiteral("own") << long(qint32(0x81820000u)) << QStringLiteral("own 80000000");
    QTest::newRow("81820021 whole only")
        << QStringLiteral("whole") << long(qint32(0x81820021u)) << QString();
    QTest::newRow("81820021 masked own and global")
        << QStringLiteral("masked") << long(qint32(0x81820021u)) << QStringLiteral("own 80000021");
    QTest::newRow("81820021 both")
        << QStringLiteral("both") << long(qint32(0x81820021u)) << QStringLiteral("own 80000021");
    QTest::newRow("81820021 masked own only")
        << QStringLiteral("own") << long(qint32(0x81820021u)) << QStringLiteral("own 80000021");
}

void TestDatabaseQueries::specialRanges()
{
    QFETCH(QString, fixture);
    QFETCH(long, code);
    QFETCH(QString, text);

    setLocations(QDir(m_root.path()).filePath(fixture), m_empty);
    OxErrDataBase database;
    const QString answer = database.getErrorText(code);
    QCOMPARE(answer, text);
    // The comparison above accepts an empty string for a null one, so the rows expecting "not
    // found" need this check.
    QCOMPARE(answer.isNull(), text.isNull());
    QCOMPARE(database.getErrorSymbol(code), rangeSymbol(text));
}

// Guards the difference between an entry that is found with an empty string and one that is not
// found, which callers can only tell by isNull().
void TestDatabaseQueries::foundEmptyIsNotNull()
{
    // A catalogue whose strings are stored empty: module name, sub-module
    // 0x400's name and symbol, and entry 0x1's symbol and text.
    QTemporaryDir base;
    QByteArray payload;
    QDataStream stream(&payload, QIODevice::WriteOnly);
    // Must come before the first write, since the stream's settings decide how the values below
    // are encoded.
    setUpPayloadStream(stream);
    // Empty but not null, unlike QString(). QDataStream encodes the two differently, so the
    // distinction survives in the payload.
    const QString empty(QLatin1String(""));
    // The order of the values is the format. Each quint32(1) before a key is a count: one
    // sub-module, key 0x400, holding one entry, key 1. No global sub-module is written, so there
    // is nothing to fall back to.
    stream << empty << qint32(0x600000) << QString() << QString() << quint32(1) << quint32(0x400)
           << empty << empty << qint32(0x400) << quint32(1) << quint32(1) << empty << empty
           << qint32(1) << QString();
    QVERIFY(writeContainer(base.filePath(QStringLiteral("0x00600000.err")), FileType, MajorVersion,
                           MinorVersion, payload));
    setLocations(base.path(), m_empty);

    // Declared after base, so it is destroyed before the directory is removed.
    OxErrDataBase database;
    for (const QString& answer :
         {database.getModuleName(0x600401), database.getSubModuleName(0x600401),
          database.getSubModuleSymbol(0x600401), database.getErrorText(0x600401),
          database.getErrorSymbol(0x600401)}) {
        // isEmpty() is also true for a null string, so only the next check proves that the string
        // was found.
        QVERIFY(answer.isEmpty());
        QVERIFY(!answer.isNull());
    }
    // Not found is null: another sub-module, another entry.
    QVERIFY(database.getSubModuleName(0x600801).isNull());
    QVERIFY(database.getErrorText(0x600402).isNull());
    // The code's error key is 0, which is not filed, yet the query lists the whole sub-module
    // 0x400.
    QCOMPARE(mapLines(database.queryErrorTexts(0x600400)), QStringList{QStringLiteral("1=")});
    // The line "1=" does not show whether the text is null, so the value itself is checked. The
    // comparison above has already established that the map has an entry, which first() requires.
    QVERIFY(!database.queryErrorTexts(0x600400).first().isNull());
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc include below has to
// stay because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestDatabaseQueries)
#include "tst_databasequeries.moc"
