// The C value reader of the linter and fix: the literals of real headers in
// their wrappings, and a bound on how deep the wrappings go, signs included,
// so that a crafted line costs a few calls, never one per character.

#include "cvalue.h"

#include <QtCore/QThread>
#include <QtTest/QtTest>

using namespace OxErrTool;

class TestCValue : public QObject
{
    Q_OBJECT

private slots:
    void values_data();
    void values();
    void nestingIsBounded_data();
    void nestingIsBounded();
    void millionSignsOnASmallStack();
};

void TestCValue::values_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("known");
    QTest::addColumn<uint>("value");
    QTest::addColumn<bool>("decimal");
    QTest::addColumn<bool>("negative");
    QTest::addColumn<int>("length");
    QTest::newRow("hexadecimal") << "0x80004005L" << true << 0x80004005u << false << false << 11;
    QTest::newRow("decimal in parentheses")
        << "(2133571329L) /* 2 */" << true << 2133571329u << true << false << 13;
    QTest::newRow("octal") << "017" << true << 15u << true << false << 3;
    QTest::newRow("cast") << "((HRESULT)0x80004005L)" << true << 0x80004005u << false << false
                          << 22;
    QTest::newRow("macro call") << "__MSABI_LONG(14)" << true << 14u << true << false << 16;
    QTest::newRow("negative") << "-1" << false << 1u << true << true << 2;
    QTest::newRow("eight signs") << "--------1" << false << 1u << true << true << 9;
    QTest::newRow("beyond 32 bits") << "0x100000000" << false << 0u << false << false << 11;
    QTest::newRow("no literal") << "E_FAIL" << false << 0u << false << false << 0;
}

void TestCValue::values()
{
    QFETCH(QString, text);
    QFETCH(bool, known);
    QFETCH(uint, value);
    QFETCH(bool, decimal);
    QFETCH(bool, negative);
    QFETCH(int, length);
    const QString line = QStringLiteral("#define E_A ") + text;
    const CValue read = readCValue(line, 11);
    QCOMPARE(read.known, known);
    QCOMPARE(read.length, length);
    if (length == 0)
        return;
    QCOMPARE(read.start, 12);
    QCOMPARE(read.value, quint32(value));
    QCOMPARE(read.decimal, decimal);
    QCOMPARE(read.negative, negative);
}

void TestCValue::nestingIsBounded_data()
{
    QTest::addColumn<QString>("open");
    QTest::addColumn<QString>("close");
    QTest::newRow("parentheses") << "("
                                 << ")";
    QTest::newRow("macro calls") << "M("
                                 << ")";
    QTest::newRow("signs") << "-"
                           << "";
    QTest::newRow("signs and parentheses") << "-("
                                           << ")";
}

// Eight wrappings are read; a ninth makes the text no value, whatever the
// wrapping.
void TestCValue::nestingIsBounded()
{
    QFETCH(QString, open);
    QFETCH(QString, close);
    const auto wrapped = [&](int depth) {
        return open.repeated(depth) + QStringLiteral("0x1") + close.repeated(depth);
    };
    const CValue eight = readCValue(wrapped(4), 0);
    QVERIFY(eight.length > 0);
    const CValue beyond = readCValue(wrapped(40), 0);
    QVERIFY(!beyond.known);
    QCOMPARE(beyond.length, 0);
}

// A line of a million minus signs, read on a stack that a call per sign
// would overflow many times.
void TestCValue::millionSignsOnASmallStack()
{
    const QString line =
        QStringLiteral("#define E_A ") + QString(1000000, QLatin1Char('-')) + QStringLiteral("1");
    CValue read;
    read.length = -1;
    QThread* thread = QThread::create([&] { read = readCValue(line, 11); });
    thread->setStackSize(256 * 1024);
    thread->start();
    QVERIFY(thread->wait(60000));
    delete thread;
    QVERIFY(!read.known);
    QCOMPARE(read.length, 0);
}

QTEST_GUILESS_MAIN(TestCValue)
#include "tst_cvalue.moc"
