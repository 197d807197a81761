// Copies of a database share one module cache: what one reads the others
// see, a rescan through any of them empties and refills it for all, and the
// cache lives until the last database that refers to it lets go.

#include "databasefixture.h"

#include <QtTest/QtTest>

#include <memory>

using namespace DatabaseFixture;

namespace {

const long AxisCode = 0x300401;
const long SpindleCode = 0x400401;

} // namespace

class TestDatabaseCopies : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void copySeesModulesReadThroughOriginal();
    void rescanThroughEitherEmptiesBoth_data();
    void rescanThroughEitherEmptiesBoth();
    void assignmentTakesSourceCache();
    void selfAssignmentKeepsCache();

    void destructionOrder_data();
    void destructionOrder();

private:
    std::unique_ptr<QTemporaryDir> m_root;
    QString m_base;
    QString m_axis;
    QString m_spindle;
};

void TestDatabaseCopies::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    QVERIFY(QDir(m_root->path()).mkdir(QStringLiteral("base")));
    m_base = m_root->filePath(QStringLiteral("base"));
    setLocations(m_base, m_root->filePath(QStringLiteral("appl")));
    m_axis = compileHeader(examplePath(QStringLiteral("axis_errors.h")), m_base);
    m_spindle = compileHeader(examplePath(QStringLiteral("spindle_errors.h")), m_base);
    QVERIFY(!m_axis.isEmpty());
    QVERIFY(!m_spindle.isEmpty());
}

void TestDatabaseCopies::copySeesModulesReadThroughOriginal()
{
    OxErrDataBase original;
    OxErrDataBase copy(original);
    QCOMPARE(original.getModuleName(AxisCode), QStringLiteral("Axis control"));
    QCOMPARE(copy.getModuleName(SpindleCode), QStringLiteral("Spindle control"));
    QVERIFY(QFile::remove(m_axis));
    QVERIFY(QFile::remove(m_spindle));

    // Both modules are answered through both, from the one cache.
    QCOMPARE(copy.getErrorText(AxisCode), QStringLiteral("Drive not ready"));
    QCOMPARE(original.getModuleName(SpindleCode), QStringLiteral("Spindle control"));
    OxErrDataBase later(copy);
    QCOMPARE(later.getSubModuleName(AxisCode), QStringLiteral("Drive interface"));

    // A database of its own has a cache of its own.
    OxErrDataBase separate;
    QVERIFY(separate.getModuleName(AxisCode).isNull());
}

void TestDatabaseCopies::rescanThroughEitherEmptiesBoth_data()
{
    QTest::addColumn<bool>("throughCopy");
    QTest::newRow("rescan through the original") << false;
    QTest::newRow("rescan through the copy") << true;
}

void TestDatabaseCopies::rescanThroughEitherEmptiesBoth()
{
    QFETCH(bool, throughCopy);

    OxErrDataBase original;
    OxErrDataBase copy(original);
    QCOMPARE(original.getModuleName(AxisCode), QStringLiteral("Axis control"));
    QVERIFY(QFile::remove(m_axis));
    QVERIFY(!compileText(moduleHeader(QStringLiteral("0x400000"), QStringLiteral("Spindle new")),
                         m_base)
                 .isEmpty());

    OxErrDataBase& rescanning = throughCopy ? copy : original;
    OxErrDataBase& other = throughCopy ? original : copy;
    QCOMPARE(mapLines(rescanning.queryErrorModules()),
             QStringList{QStringLiteral("4194304=Spindle new")});
    // Emptied for both: the removed module is gone; refilled for both: the
    // rescan's record answers even after its file is removed too.
    QVERIFY(QFile::remove(m_spindle));
    QVERIFY(other.getModuleName(AxisCode).isNull());
    QCOMPARE(other.getModuleName(SpindleCode), QStringLiteral("Spindle new"));
    QCOMPARE(rescanning.getModuleName(SpindleCode), QStringLiteral("Spindle new"));
}

void TestDatabaseCopies::assignmentTakesSourceCache()
{
    OxErrDataBase source;
    OxErrDataBase target;
    QCOMPARE(source.getModuleName(AxisCode), QStringLiteral("Axis control"));
    QCOMPARE(target.getModuleName(SpindleCode), QStringLiteral("Spindle control"));
    QVERIFY(QFile::remove(m_axis));
    QVERIFY(QFile::remove(m_spindle));

    OxErrDataBase& result = (target = source);
    QCOMPARE(&result, &target);
    // The target answers from the source's cache and no longer from its own.
    QCOMPARE(target.getModuleName(AxisCode), QStringLiteral("Axis control"));
    QVERIFY(target.getModuleName(SpindleCode).isNull());

    // What the target reads now, the source sees.
    QVERIFY(!compileText(moduleHeader(QStringLiteral("0x500000"), QStringLiteral("Five")), m_base)
                 .isEmpty());
    QCOMPARE(target.getModuleName(0x500401), QStringLiteral("Five"));
    QVERIFY(QDir(m_base).removeRecursively());
    QCOMPARE(source.getModuleName(0x500401), QStringLiteral("Five"));
}

void TestDatabaseCopies::selfAssignmentKeepsCache()
{
    OxErrDataBase database;
    QCOMPARE(database.getModuleName(AxisCode), QStringLiteral("Axis control"));
    QVERIFY(QFile::remove(m_axis));

    // The only database of its cache, then one of two.
    OxErrDataBase& self = database;
    QCOMPARE(&(database = self), &database);
    QCOMPARE(database.getModuleName(AxisCode), QStringLiteral("Axis control"));
    OxErrDataBase copy(database);
    OxErrDataBase& sameCopy = copy;
    copy = sameCopy;
    QCOMPARE(database.getModuleName(AxisCode), QStringLiteral("Axis control"));
    QCOMPARE(copy.getErrorText(AxisCode), QStringLiteral("Drive not ready"));
    // Assigning a copy of the same cache changes nothing either.
    database = copy;
    QCOMPARE(database.getModuleName(AxisCode), QStringLiteral("Axis control"));
}

void TestDatabaseCopies::destructionOrder_data()
{
    QTest::addColumn<QList<int>>("order");
    const QList<QList<int>> orders = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2},
                                      {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    for (const QList<int>& order : orders)
        QTest::addRow("%d %d %d", order.at(0), order.at(1), order.at(2)) << order;
}

void TestDatabaseCopies::destructionOrder()
{
    QFETCH(QList<int>, order);

    // 0 reads the module; 1 is copied from 0; 2 had a cache of its own and
    // is assigned from 1. Whichever is destroyed, the others keep answering.
    std::unique_ptr<OxErrDataBase> databases[3];
    databases[0] = std::make_unique<OxErrDataBase>();
    QCOMPARE(databases[0]->getModuleName(AxisCode), QStringLiteral("Axis control"));
    databases[1] = std::make_unique<OxErrDataBase>(*databases[0]);
    databases[2] = std::make_unique<OxErrDataBase>();
    QCOMPARE(databases[2]->getModuleName(SpindleCode), QStringLiteral("Spindle control"));
    *databases[2] = *databases[1];
    QVERIFY(QFile::remove(m_axis));

    for (int index : order) {
        databases[index].reset();
        for (const auto& remaining : databases) {
            if (remaining)
                QCOMPARE(remaining->getErrorText(AxisCode), QStringLiteral("Drive not ready"));
        }
    }
}

QTEST_GUILESS_MAIN(TestDatabaseCopies)
#include "tst_databasecopies.moc"
