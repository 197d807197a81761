// Separate converters and databases used from separate threads at the same
// time, over one set of installed catalogues: every thread must get exactly
// the answers written down in answers.txt, as a single thread does. The ThreadSanitizer build runs
// this test to show that the library shares no unguarded state between objects.

#include <oxerr/oxerrdatabase.h>
#include <oxerr/oxerrheaderfileparser.h>

#include "oxerrtestfiles.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <thread>
#include <vector>

namespace {

const char* const Headers[] = {"axis_errors.h", "plc_comm_errors.h", "spindle_errors.h"};

// Everything a caller can learn about the installed catalogues, through one
// converter (per header and per compiled file) and one database. Compiled
// copies go to scratch, a directory of this caller alone.
QStringList answers(const QString& installed, const QString& scratch)
{
    QStringList result;
    OxErrHeaderFileParser converter;
    for (const char* header : Headers) {
        QString message;
        OxErrHeaderFileParser parser;
        const QString baseName = parser.outputFileBaseName(OxErrTest::examplePath(header));
        const QString copy = scratch + QLatin1Char('/') + baseName + QStringLiteral(".err");
        result << baseName
               << QString::number(parser.isErrorHeaderFile(OxErrTest::examplePath(header)))
               << QString::number(parser.saveBinaryFile(copy, message)) << message;
        const QString compiled = installed + QLatin1Char('/') + baseName + QStringLiteral(".err");
        result << QString::number(converter.parseBinaryFile(compiled, message))
               << converter.outputFileBaseName(compiled)
               << QString::number(converter.isErrorBinaryFile(copy)) << message;
    }
    QString message;
    result << QString::number(
                  converter.parseBinaryFile(installed + QStringLiteral("/0x00700000.err"), message))
           << message;

    OxErrDataBase database;
    const OxErrMap modules = database.queryErrorModules();
    result << OxErrTest::mapLines(modules).join(QLatin1Char(';'));
    for (auto module = modules.constBegin(); module != modules.constEnd(); ++module) {
        const OxErrMap subModules = database.queryErrorSubModules(module.key());
        result << database.getModuleName(module.key())
               << OxErrTest::mapLines(subModules).join(QLatin1Char(';'));
        for (auto sub = subModules.constBegin(); sub != subModules.constEnd(); ++sub) {
            const long code = module.key() | sub.key();
            result << database.getSubModuleName(code) << database.getSubModuleSymbol(code)
                   << OxErrTest::mapLines(database.queryErrorTexts(code)).join(QLatin1Char(';'))
                   << OxErrTest::mapLines(database.queryErrorSymbols(code)).join(QLatin1Char(';'));
            for (long number = 0; number < 4; ++number)
                result << database.getErrorText(code | number)
                       << database.getErrorSymbol(code | number);
        }
    }
    // A fresh database reads each module on demand instead of by a rescan.
    OxErrDataBase onDemand;
    for (auto module = modules.constBegin(); module != modules.constEnd(); ++module)
        result << onDemand.getModuleName(module.key()) << onDemand.getErrorText(module.key() | 1);
    result << onDemand.getModuleName(0x700000);
    return result;
}

} // namespace

class TestThreads : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void concurrentObjects_data();
    void concurrentObjects();

private:
    QTemporaryDir m_base;
    QTemporaryDir m_appl;
    QTemporaryDir m_scratch;
    QStringList m_expected;
};

void TestThreads::initTestCase()
{
    QVERIFY(m_base.isValid() && m_appl.isValid() && m_scratch.isValid());
    for (const char* header : Headers) {
        OxErrHeaderFileParser parser;
        QString message;
        const QString baseName = parser.outputFileBaseName(OxErrTest::examplePath(header));
        QVERIFY(parser.saveBinaryFile(m_base.filePath(baseName + QStringLiteral(".err")), message));
    }
    // A damaged catalogue among the sound ones: refused by every thread.
    QFile damaged(m_appl.filePath(QStringLiteral("0x00700000.err")));
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.write(QByteArray("OXHMIBIN\0ESS", 12));
    damaged.close();
    QFile::copy(m_appl.filePath(QStringLiteral("0x00700000.err")),
                m_base.filePath(QStringLiteral("0x00700000.err")));
    qputenv("OXHMI_LOCATION_BASE", QFile::encodeName(m_base.path()));
    qputenv("OXHMI_LOCATION_APPL", QFile::encodeName(m_appl.path()));

    // The answers written down, one a line in the order answers() gives
    // them (an empty line: an empty or null answer).
    const QByteArray written = OxErrTest::readFile(QStringLiteral(OXERR_THREADS_ANSWERS));
    QVERIFY(written.endsWith('\n'));
    m_expected = QString::fromUtf8(written.left(written.size() - 1)).split(QLatin1Char('\n'));
    // One thread alone gets them.
    QVERIFY(QDir(m_scratch.path()).mkpath(QStringLiteral("alone")));
    QCOMPARE(answers(m_base.path(), m_scratch.filePath(QStringLiteral("alone"))), m_expected);
}

void TestThreads::concurrentObjects_data()
{
    QTest::addColumn<int>("threads");
    QTest::addColumn<int>("rounds");
    QTest::newRow("2 threads, 20 rounds") << 2 << 20;
    QTest::newRow("8 threads, 5 rounds") << 8 << 5;
}

void TestThreads::concurrentObjects()
{
    QFETCH(int, threads);
    QFETCH(int, rounds);
    std::vector<QStringList> differences(static_cast<size_t>(threads));
    // std::thread, whose start and join ThreadSanitizer sees (QThread
    // synchronises through Qt's own, uninstrumented primitives).
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        QVERIFY(QDir().mkpath(m_scratch.filePath(QStringLiteral("t%1").arg(t))));
    for (int t = 0; t < threads; ++t) {
        const QString scratch = m_scratch.filePath(QStringLiteral("t%1").arg(t));
        QStringList* mine = &differences[size_t(t)];
        const QString installed = m_base.path();
        const QStringList expected = m_expected;
        workers.emplace_back([=] {
            for (int round = 0; round < rounds; ++round) {
                const QStringList got = answers(installed, scratch);
                if (got == expected)
                    continue;
                int first = 0;
                while (first < got.size() && got.at(first) == expected.value(first))
                    ++first;
                mine->append(QStringLiteral("round %1, answer %2: '%3' instead of '%4'")
                                 .arg(round)
                                 .arg(first)
                                 .arg(got.value(first), expected.value(first)));
            }
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    for (int t = 0; t < threads; ++t)
        QCOMPARE(differences[size_t(t)], QStringList());
}

QTEST_GUILESS_MAIN(TestThreads)
#include "tst_threads.moc"
