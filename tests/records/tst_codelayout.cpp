// The bit layout of an error code: three disjoint masks, fields masked in
// place, and the 32 bits of a code as the signed long of the interface.

#include "model/oxerrcodelayout.h"

#include <QtTest/QtTest>

class TestCodeLayout : public QObject
{
    Q_OBJECT

private slots:
    void fields_data();
    void fields();
    void bitThirtyOneSelectsTheErrorOnly();
    void signedLong_data();
    void signedLong();
    void lookupKey_data();
    void lookupKey();
};

void TestCodeLayout::fields_data()
{
    QTest::addColumn<quint32>("code");
    QTest::addColumn<quint32>("moduleCode");
    QTest::addColumn<quint32>("subModuleKey");
    QTest::addColumn<quint32>("errorKey");
    QTest::addColumn<quint32>("errorNumber");

    QTest::newRow("0x80300401") << 0x80300401u << 0x00300000u << 0x00000400u << 0x80000001u
                                << 0x00000001u;
    QTest::newRow("0x00300401") << 0x00300401u << 0x00300000u << 0x00000400u << 0x00000001u
                                << 0x00000001u;
    QTest::newRow("0xFFFFFFFF") << 0xFFFFFFFFu << 0x7FF00000u << 0x000FFC00u << 0x800003FFu
                                << 0x000003FFu;
    QTest::newRow("0") << 0u << 0u << 0u << 0u << 0u;
    QTest::newRow("bit 31 only") << 0x80000000u << 0u << 0u << 0x80000000u << 0u;
    QTest::newRow("lowest module bit") << 0x00100000u << 0x00100000u << 0u << 0u << 0u;
    QTest::newRow("highest sub-module bit") << 0x00080000u << 0u << 0x00080000u << 0u << 0u;
    QTest::newRow("lowest sub-module bit") << 0x00000400u << 0u << 0x00000400u << 0u << 0u;
    QTest::newRow("highest error-number bit")
        << 0x00000200u << 0u << 0u << 0x00000200u << 0x00000200u;
    QTest::newRow("highest module bit") << 0x40000000u << 0x40000000u << 0u << 0u << 0u;
}

void TestCodeLayout::fields()
{
    QFETCH(quint32, code);
    QFETCH(quint32, moduleCode);
    QFETCH(quint32, subModuleKey);
    QFETCH(quint32, errorKey);
    QFETCH(quint32, errorNumber);

    QCOMPARE(OxErrCode::moduleCode(code), moduleCode);
    QCOMPARE(OxErrCode::subModuleKey(code), subModuleKey);
    QCOMPARE(OxErrCode::errorKey(code), errorKey);
    QCOMPARE(OxErrCode::errorNumber(code), errorNumber);
    // The three fields are disjoint and together make up the whole code.
    QCOMPARE(moduleCode | subModuleKey | errorKey, code);
    QCOMPARE(moduleCode & subModuleKey, 0u);
    QCOMPARE(moduleCode & errorKey, 0u);
    QCOMPARE(subModuleKey & errorKey, 0u);
}

void TestCodeLayout::bitThirtyOneSelectsTheErrorOnly()
{
    const quint32 warning = 0x00300401u;
    const quint32 fault = 0x80300401u;
    QCOMPARE(OxErrCode::moduleCode(warning), OxErrCode::moduleCode(fault));
    QCOMPARE(OxErrCode::subModuleKey(warning), OxErrCode::subModuleKey(fault));
    QVERIFY(OxErrCode::errorKey(warning) != OxErrCode::errorKey(fault));
    QCOMPARE(OxErrCode::errorNumber(warning), OxErrCode::errorNumber(fault));
}

void TestCodeLayout::signedLong_data()
{
    QTest::addColumn<quint32>("code");
    QTest::addColumn<qint64>("value"); // the code as a signed 32-bit number

    QTest::newRow("0xFFFFFFFF") << 0xFFFFFFFFu << qint64(-1);
    QTest::newRow("0x80000001") << 0x80000001u << qint64(-2147483647);
    QTest::newRow("0x80000000") << 0x80000000u << qint64(-2147483647) - 1;
    QTest::newRow("0x7FFFFFFF") << 0x7FFFFFFFu << qint64(0x7FFFFFFF);
    QTest::newRow("0x80300401") << 0x80300401u << qint64(0x80300401u) - (qint64(1) << 32);
    QTest::newRow("0") << 0u << qint64(0);
}

void TestCodeLayout::signedLong()
{
    QFETCH(quint32, code);
    QFETCH(qint64, value);

    // Sign-extended where long is 64 bits wide, the same bits where it is 32.
    const long asLong = OxErrCode::toLong(code);
    QCOMPARE(qint64(asLong), value);
    QCOMPARE(OxErrCode::bits(asLong), code);
    if (sizeof(long) > 4) {
        // Bits above the low 32 of a wide long take no part in the code.
        const long wide = long(qint64(code) | (qint64(0x12345678) << 32));
        QCOMPARE(OxErrCode::bits(wide), code);
    }
}

void TestCodeLayout::lookupKey_data()
{
    QTest::addColumn<quint32>("code");
    QTest::addColumn<bool>("whole");

    // The edges of the two ranges filed under the whole code, and beside them.
    QTest::newRow("below the first range") << 0x8500001Fu << false;
    QTest::newRow("first range, first code") << 0x85000020u << true;
    QTest::newRow("first range, last code") << 0x850000FFu << true;
    QTest::newRow("above the first range") << 0x85000100u << false;
    QTest::newRow("below the second range") << 0x81820000u << false;
    QTest::newRow("second range, first code") << 0x81820001u << true;
    QTest::newRow("second range, last code") << 0x81820020u << true;
    QTest::newRow("above the second range") << 0x81820021u << false;
    QTest::newRow("the first range without bit 31") << 0x05000020u << false;
    QTest::newRow("an ordinary code") << 0x80300401u << false;
}

void TestCodeLayout::lookupKey()
{
    QFETCH(quint32, code);
    QFETCH(bool, whole);

    QCOMPARE(OxErrCode::isWholeCodeKey(code), whole);
    QCOMPARE(OxErrCode::lookupErrorKey(code), whole ? code : OxErrCode::errorKey(code));
    // The ranges hold exactly the codes the rule takes whole.
    bool inRange = false;
    for (const OxErrCode::CodeRange& range : OxErrCode::WholeCodeKeyRanges)
        inRange = inRange || (code >= range.first && code <= range.last);
    QCOMPARE(inRange, whole);
}

QTEST_APPLESS_MAIN(TestCodeLayout)

#include "tst_codelayout.moc"
