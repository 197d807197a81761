// Every open of what should be a regular file returns at once: a FIFO
// without a writer (also behind a link, as a catalogue in a location) and
// a device are refused with their reason, never waited on. Each case runs
// in a child that an alarm ends, so a blocking open fails the test instead
// of hanging it.

#include "oxerrtestfiles.h"
#include "oxerrtestnoblock.h"

#include <oxerr/oxerrdatabase.h>
#include <oxerr/oxerrheaderfileparser.h>

#include <QtCore/QDir>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

// Names the parser call a row makes. The value travels through the data table, so the call itself
// is left to the lambda that converterRefuses hands to the child.
enum class Reader
{
    ParseHeaderFile,
    IsErrorHeaderFile,
    ParseBinaryFile,
    IsErrorBinaryFile,
    OutputFileBaseName
};

} // namespace

// addColumn and QFETCH need Reader as a metatype. The macro specialises a Qt template, so it has
// to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(Reader)

class TestNonBlocking : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void converterRefuses_data();
    void converterRefuses();
    void databaseSkipsLinksToFifos();
    void toolRefuses_data();
    void toolRefuses();

private:
    QString path(const QString& relative) const { return m_root.filePath(relative); }

    QTemporaryDir m_root;
};

// Runs before each row and rebuilds the tree. removeRecursively takes the root away too, and
// mkpath brings it back as the parent of "base"; without the removal, mkfifo and the links would
// fail in the second row because their names exist.
void TestNonBlocking::init()
{
#ifndef Q_OS_UNIX
    QSKIP("Windows has no FIFOs in its directories");
#else
    QVERIFY(m_root.isValid());
    QDir(m_root.path()).removeRecursively();
    QVERIFY(QDir().mkpath(path(QStringLiteral("base"))));
    QVERIFY(QDir().mkpath(path(QStringLiteral("appl"))));
    // The owner may read the FIFO, so a refusal does not come from its permissions. No test opens
    // it for writing, so a plain open for reading would wait.
    QCOMPARE(::mkfifo(QFile::encodeName(path(QStringLiteral("fifo"))).constData(), 0600), 0);
    QVERIFY(QFile::link(path(QStringLiteral("fifo")), path(QStringLiteral("base/0x00300000.err"))));
    QVERIFY(QFile::link(path(QStringLiteral("fifo")), path(QStringLiteral("link.h"))));
#endif
}

void TestNonBlocking::converterRefuses_data()
{
    QTest::addColumn<Reader>("reader");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("message"); // %1: the path, %2: its name

    const QString header = QStringLiteral("Failed to open file '%1'!, it is a FIFO");
    const QString compiled = QStringLiteral("Failed to open file '%2'!");
    for (const char* file : {"fifo", "link.h"}) {
        QTest::addRow("parseHeaderFile, %s", file)
            << Reader::ParseHeaderFile << QString::fromLatin1(file) << header;
        QTest::addRow("isErrorHeaderFile, %s", file)
            << Reader::IsErrorHeaderFile << QString::fromLatin1(file) << QString();
        QTest::addRow("parseBinaryFile, %s", file)
            << Reader::ParseBinaryFile << QString::fromLatin1(file) << compiled;
        QTest::addRow("isErrorBinaryFile, %s", file)
            << Reader::IsErrorBinaryFile << QString::fromLatin1(file) << QString();
    }
    QTest::newRow("outputFileBaseName, link to a FIFO named .err")
        << Reader::OutputFileBaseName << QStringLiteral("base/0x00300000.err") << QString();
    // Opening /dev/null would not block; this row checks that the file type alone leads to the
    // refusal.
    QTest::newRow("parseHeaderFile, device")
        << Reader::ParseHeaderFile << QStringLiteral("/dev/null")
        << QStringLiteral("Failed to open file '%1'!, it is a device");
    QTest::newRow("parseHeaderFile, directory (as before)")
        << Reader::ParseHeaderFile << QStringLiteral("base")
        << QStringLiteral("file to open is a directory");
}

void TestNonBlocking::converterRefuses()
{
#ifdef Q_OS_UNIX
    QFETCH(Reader, reader);
    QFETCH(QString, file);
    QFETCH(QString, message);

    const QString filePath = file.startsWith(QLatin1Char('/')) ? file : path(file);
    // Plain replacement instead of arg(): arg() fills the lowest marker present, so a message
    // holding only %2 would receive the whole path where the name belongs.
    const QString expected = QString(message)
                                 .replace(QLatin1String("%1"), filePath)
                                 .replace(QLatin1String("%2"), QFileInfo(filePath).fileName());
    // The error text is compared in here because only the way the child ended comes back to the
    // test.
    const auto refused = [&] {
        OxErrHeaderFileParser parser;
        QString error;
        switch (reader) {
        case Reader::ParseHeaderFile:
            return !parser.parseHeaderFile(filePath, error) && error == expected;
        case Reader::IsErrorHeaderFile:
            return !parser.isErrorHeaderFile(filePath);
        case Reader::ParseBinaryFile:
            return !parser.parseBinaryFile(filePath, error) && error == expected;
        case Reader::IsErrorBinaryFile:
            return !parser.isErrorBinaryFile(filePath);
        // The base name is not judged; returning at all is the pass.
        case Reader::OutputFileBaseName:
            parser.outputFileBaseName(filePath);
            return true;
        }
        return false;
    };
    QCOMPARE(OxErrTest::runWithoutBlocking(refused), OxErrTest::ChildEnd::Passed);
#endif
}

// A link to a FIFO among the catalogues of a location is skipped by the
// rescan and by a question for its module, which the sound catalogue in
// "appl" then answers.
void TestNonBlocking::databaseSkipsLinksToFifos()
{
#ifdef Q_OS_UNIX
    OxErrHeaderFileParser parser;
    QString message;
    // The returned name is dropped. The call is there for what it leaves in the parser, which
    // saveBinaryFile then writes, so the two must stay in this order.
    parser.outputFileBaseName(OxErrTest::examplePath("axis_errors.h"));
    QVERIFY(parser.saveBinaryFile(path(QStringLiteral("appl/0x00300000.err")), message));
    qputenv("OXHMI_LOCATION_BASE", QFile::encodeName(path(QStringLiteral("base"))));
    qputenv("OXHMI_LOCATION_APPL", QFile::encodeName(path(QStringLiteral("appl"))));
    // The database is created in the child, after both locations are set. It is asked for one
    // module by code first and for the whole list second, and the list must hold just 0x00300000.
    const auto answered = [] {
        OxErrDataBase database;
        const bool named = !database.getModuleName(0x00300000).isEmpty();
        const OxErrMap modules = database.queryErrorModules();
        return named && modules.size() == 1 && modules.contains(0x00300000);
    };
    // The outcome is kept until both variables are unset. A failing QCOMPARE leaves the function
    // at once, and the variables would then reach later tests and the tool they start.
    const OxErrTest::ChildEnd end = OxErrTest::runWithoutBlocking(answered);
    qunsetenv("OXHMI_LOCATION_BASE");
    qunsetenv("OXHMI_LOCATION_APPL");
    QCOMPARE(end, OxErrTest::ChildEnd::Passed);
#endif
}

void TestNonBlocking::toolRefuses_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected"); // in standard error

    // Splits at every single blank, so a doubled blank would give an empty argument.
    const auto words = [](const char* line) {
        return QString::fromLatin1(line).split(QLatin1Char(' '));
    };
    QTest::newRow("list") << words("list --base base --appl appl")
                          << QStringLiteral("no compiled catalogues found");
    QTest::newRow("diff") << words("diff base appl") << QStringLiteral("base/0x00300000.err");
    // Every string contains the empty one, so this row only asks that the tool ends normally in
    // time.
    QTest::newRow("lookup") << words("lookup --base base --appl appl 0x00300001") << QString();
}

// The tool's commands that read locations or folders of catalogues come
// back at once from a link to a FIFO.
void TestNonBlocking::toolRefuses()
{
#if !defined(Q_OS_UNIX) || !defined(OXERR_TOOL_PATH)
    QSKIP("the tool is not built");
#else
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);

    QProcess process;
    // The rows name "base" and "appl" relative to the root.
    process.setWorkingDirectory(m_root.path());
    process.start(QStringLiteral(OXERR_TOOL_PATH), arguments);
    // This limit does the alarm's work for the tool. After a kill the second wait lets the process
    // end before its QProcess object is destroyed.
    const bool finished = process.waitForFinished(10000);
    if (!finished) {
        process.kill();
        process.waitForFinished();
    }
    QVERIFY2(finished, "the tool waited on the FIFO");
    // Rules out a crash only; the exit code is left open.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    const QString err = QString::fromUtf8(process.readAllStandardError());
    QVERIFY2(err.contains(expected), qPrintable(err));
#endif
}

QTEST_GUILESS_MAIN(TestNonBlocking)
#include "tst_nonblocking.moc"
