// Separate databases used from separate threads at the same time, over the
// same installed catalogues: every thread gets every answer right.

#include "databasefixture.h"

#include <QtTest/QtTest>

#include <thread>
#include <vector>

using namespace DatabaseFixture;

namespace {

// One lookup together with the answer it must give. The code is ignored for Modules, which asks
// about no single code.
struct Question
{
    enum Kind
    {
        ModuleName,
        SubModuleName,
        ErrorText,
        ErrorSymbol,
        Texts,
        Modules
    };
    Kind kind;
    long code;
    // Null where the lookup has to find nothing, which is different from an empty text.
    QString answer;
};

// Map answers are flattened to key=text lines joined by |, so that every kind of question can be
// judged by one string comparison.
QString ask(OxErrDataBase& database, const Question& question)
{
    switch (question.kind) {
    case Question::ModuleName:
        return database.getModuleName(question.code);
    case Question::SubModuleName:
        return database.getSubModuleName(question.code);
    case Question::ErrorText:
        return database.getErrorText(question.code);
    case Question::ErrorSymbol:
        return database.getErrorSymbol(question.code);
    case Question::Texts:
        return mapLines(database.queryErrorTexts(question.code)).join(QLatin1Char('|'));
    case Question::Modules:
        return mapLines(database.queryErrorModules()).join(QLatin1Char('|'));
    }
    return QString();
}

// Codes with bit 31 set pass through qint32, so that they arrive as negative numbers where long
// has 64 bits. The Modules question among them is a rescan: it empties the database's cache in the
// middle of a walk, and the questions after it meet a refilled one.
QList<Question> questions()
{
    const auto text = [](const char* value) { return QString::fromUtf8(value); };
    return {
        {Question::ModuleName, 0x300401, text("Axis control")},
        {Question::SubModuleName, 0x300401, text("Drive interface")},
        {Question::ErrorText, 0x300801, text("Axis module not initialised")},
        {Question::ErrorSymbol, 0x300402, text("AXIS_ERR_DRIVE_HOT")},
        {Question::ModuleName, 0x400C01, text("Spindle control")},
        {Question::ErrorText, long(qint32(0x80400402u)),
         text("Spindle motor overheated, drive switched off")},
        {Question::Texts, 0x400800, text("-2147483647=Tool not clamped|3=Clamp pressure low")},
        {Question::ErrorText, long(qint32(0x85000020u)),
         text("Protocol fault: unexpected telegram")},
        {Question::ErrorText, long(qint32(0x85000021u)), text("Protocol fault: checksum mismatch")},
        {Question::ErrorText, long(qint32(0x85000022u)), QString()},
        {Question::ErrorText, long(qint32(0x85000420u)), text("Protocol fault (unspecified)")},
        {Question::ModuleName, 0x600401, QString()},
        {Question::Modules, 0,
         text("3145728=Axis control|4194304=Spindle control|83886080=PLC communication")},
    };
}

// One thread's work: its own converter parses an example header, its own
// database answers every question many times. Returns what went wrong.
QStringList work(int seed)
{
    // Faults are collected as text and judged by the test's own thread after the joins; no Qt Test
    // check runs in a worker.
    QStringList faults;
    OxErrHeaderFileParser parser;
    if (parser.outputFileBaseName(examplePath(QStringLiteral("spindle_errors.h"))) !=
            QStringLiteral("0x00400000") ||
        !parser.isValid())
        faults.append(QStringLiteral("the spindle header did not parse"));

    const QList<Question> all = questions();
    OxErrDataBase database;
    for (int round = 0; round < 40; ++round) {
        // Each thread walks the questions from its own starting point.
        for (int i = 0; i < all.size(); ++i) {
            // With 13 questions, seed 3 begins round 0 at question 3 and round 1 at question 4, so
            // the threads come to the rescan at different points of their walks.
            const Question& question = all.at((i + seed + round) % all.size());
            const QString answer = ask(database, question);
            // QString compares null and empty as equal, so the null state is compared separately.
            if (answer != question.answer || answer.isNull() != question.answer.isNull())
                faults.append(QStringLiteral("question %1 about %2: '%3'")
                                  .arg(int(question.kind))
                                  .arg(question.code)
                                  .arg(answer));
        }
        // After rounds 9, 19 and 29 the questions go on with a fresh database, which has to load
        // its catalogues anew while other threads may be reading the same files.
        if (round % 10 == 9)
            database = OxErrDataBase();
    }
    return faults;
}

} // namespace

class TestDatabaseThreads : public QObject
{
    Q_OBJECT

private slots:
    void concurrentDatabases_data();
    void concurrentDatabases();
};

void TestDatabaseThreads::concurrentDatabases_data()
{
    QTest::addColumn<int>("threads");
    QTest::newRow("2 threads") << 2;
    QTest::newRow("8 threads") << 8;
}

void TestDatabaseThreads::concurrentDatabases()
{
    QFETCH(int, threads);

    Installation installed;
    QVERIFY(installed.create());
    const QString& base = installed.base;
    const QString& appl = installed.appl;
    QVERIFY(!compileHeader(examplePath(QStringLiteral("axis_errors.h")), base).isEmpty());
    // The spindle catalogue goes to the other location, so right answers need both.
    QVERIFY(!compileHeader(examplePath(QStringLiteral("spindle_errors.h")), appl).isEmpty());
    QVERIFY(!compileHeader(examplePath(QStringLiteral("plc_comm_errors.h")), base).isEmpty());
    // The environment is set before any thread starts and not changed after.
    setLocations(base, appl);

    // One slot per thread, all made before the first thread starts: each worker writes its own
    // slot only, so no lock is needed and nothing moves.
    std::vector<QStringList> faults(threads);
    std::vector<std::thread> workers;
    for (int i = 0; i < threads; ++i)
        workers.emplace_back([i, &faults] { faults[i] = work(i); });
    // Every thread is joined before the first comparison: QCOMPARE returns on failure, and
    // destroying a thread that is still joinable ends the program. The join also makes the faults
    // visible to this thread.
    for (std::thread& worker : workers)
        worker.join();
    for (int i = 0; i < threads; ++i)
        QCOMPARE(faults[i], QStringList());
}

QTEST_GUILESS_MAIN(TestDatabaseThreads)
#include "tst_databasethreads.moc"
