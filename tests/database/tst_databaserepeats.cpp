// Codes asked again and again: the database hands out the answers it kept
// from earlier askings. Each row asks a code several times, then changes
// what the right answer is (a rescan of a rewritten file, the other field of
// the same code, a code of the same slot) and checks that no kept answer
// outlives it.

#include "databasefixture.h"

#include <QtTest/QtTest>

using namespace DatabaseFixture;

namespace {

const long FirstCode = 0x300401;  // ERR_FIRST of sub-module 0x400
const long GlobalCode = 0x300402; // answered from the global sub-module

QString header(const QString& name)
{
    return moduleHeader(QStringLiteral("0x00300000"), name);
}

} // namespace

class TestDatabaseRepeats : public QObject
{
    Q_OBJECT

private slots:
    void keptAnswers_data()
    {
        QTest::addColumn<int>("askings");
        QTest::newRow("asked once") << 1;
        QTest::newRow("asked twice") << 2;
        QTest::newRow("asked many times") << 50;
    }

    void keptAnswers()
    {
        QFETCH(int, askings);
        Installation installation;
        QVERIFY(installation.create());
        setLocations(installation.base, installation.appl);
        QVERIFY(!compileText(header(QStringLiteral("Old")), installation.base).isEmpty());

        OxErrDataBase database;
        OxErrDataBase copy(database);
        for (int i = 0; i < askings; ++i) {
            QCOMPARE(database.getErrorText(FirstCode), QStringLiteral("Old first"));
            QCOMPARE(database.getErrorSymbol(FirstCode), QStringLiteral("ERR_FIRST"));
            QCOMPARE(database.getErrorText(GlobalCode), QStringLiteral("Old global"));
            // The other field of the same code, and the same field of
            // another code, are never a kept answer of the first.
            QCOMPARE(copy.getErrorSymbol(GlobalCode), QStringLiteral("ERR_GLOBAL"));
            QVERIFY(database.getErrorText(FirstCode | 0x80000000L).isNull());
        }

        // Rewritten on disk: the cache answers as before until a rescan,
        // through any copy, after which every answer is the new file's.
        QVERIFY(!compileText(header(QStringLiteral("New")), installation.base).isEmpty());
        QCOMPARE(database.getErrorText(FirstCode), QStringLiteral("Old first"));
        QCOMPARE(copy.queryErrorModules().value(0x300000), QStringLiteral("New"));
        for (int i = 0; i < askings; ++i) {
            QCOMPARE(database.getErrorText(FirstCode), QStringLiteral("New first"));
            QCOMPARE(database.getErrorText(GlobalCode), QStringLiteral("New global"));
            QCOMPARE(copy.getErrorSymbol(FirstCode), QStringLiteral("ERR_FIRST"));
        }

        // Removed: after a rescan the module is not available, kept answers
        // or not.
        QVERIFY(QFile::remove(installation.base + QStringLiteral("/0x00300000.err")));
        QVERIFY(database.queryErrorModules().isEmpty());
        QVERIFY(database.getErrorText(FirstCode).isNull());
        QVERIFY(copy.getErrorSymbol(FirstCode).isNull());
    }
};

QTEST_GUILESS_MAIN(TestDatabaseRepeats)
#include "tst_databaserepeats.moc"
