// The header's diagnosis of the support library in process: it files the
// catalogue exactly as the library's converter does, and finds what each
// kind of fault looks like at its line.

#include "headerdiagnosis.h"

#include "header/oxerrparseraccess.h"
#include "oxerrmoduledifference.h"
#include "oxerrtestfiles.h"

#include <oxerr/oxerrheaderfileparser.h>

#include <QtCore/QDir>
#include <QtTest/QtTest>

using namespace OxErrTool;

class TestHeaderDiagnosis : public QObject
{
    Q_OBJECT

private slots:
    void catalogueAsTheConverterFilesIt_data();
    void catalogueAsTheConverterFilesIt();
    void findings_data();
    void findings();
};

void TestHeaderDiagnosis::catalogueAsTheConverterFilesIt_data()
{
    QTest::addColumn<QString>("path");
    for (const char* name : {"axis_errors.h", "spindle_errors.h", "plc_comm_errors.h"})
        QTest::newRow(name) << OxErrTest::examplePath(QString::fromLatin1(name));
    const QDir fixtures(QStringLiteral(OXERR_TOOL_FIXTURES));
    for (const QString& name : fixtures.entryList({QStringLiteral("*.h")}, QDir::Files))
        QTest::newRow(qPrintable(QStringLiteral("fixture ") + name)) << fixtures.filePath(name);
}

// The linter follows the parser line by line; what it files must be what the
// converter files from the same file.
void TestHeaderDiagnosis::catalogueAsTheConverterFilesIt()
{
    QFETCH(QString, path);

    OxErrHeaderFileParser converter;
    QString message;
    const bool parsed = converter.parseHeaderFile(path, message);

    OxErrHeaderFileParser diagnosed;
    const HeaderDiagnosis diagnosis =
        diagnoseHeaderText(OxErrTest::readFile(path), path, diagnosed);
    QCOMPARE(diagnosis.parsed, parsed);
    QCOMPARE(OxErrTest::moduleDifference(OxErrParserAccess::module(converter),
                                         OxErrParserAccess::module(diagnosed)),
             QString());
}

void TestHeaderDiagnosis::findings_data()
{
    QTest::addColumn<QByteArray>("header");
    // "LINE SEVERITY KIND" of each finding that has a kind, in order.
    QTest::addColumn<QStringList>("findings");

    const QByteArray head = "//**ModuleCode:0x00300000\n"
                            "//**ErrBeginSubModules\n"
                            "//**Name:Drive\n"
                            "#define SUB_DRIVE 0x400\n"
                            "//**ErrEndSubModules\n"
                            "//**ErrBeginErrorCodes:SUB_DRIVE\n";
    const QByteArray end = "//**ErrEndErrorCodes\n";
    QTest::newRow("clean") << head + "//**Text:Ready\n#define ERR_READY 0x1\n" + end
                           << QStringList{};
    QTest::newRow("decimal-looking value")
        << head + "//**Text:Ten\n#define ERR_TEN 10\n" + end << QStringList{"8 warning decimal"};
    QTest::newRow("value with a C suffix")
        << head + "//**Text:Two\n#define ERR_TWO 0x2UL\n" + end << QStringList{"8 error suffix"};
    QTest::newRow("error value 0") << head + "//**Text:None\n#define ERR_NONE 0x0\n" + end
                                   << QStringList{"8 warning zero-value"};
    QTest::newRow("define without its text")
        << head + "#define ERR_BARE 0x3\n" + end << QStringList{"7 error missing-text"};
    QTest::newRow("block without its end marker") << head + "//**Text:Open\n#define ERR_OPEN 0x4\n"
                                                  << QStringList{"6 warning open-block"};
}

void TestHeaderDiagnosis::findings()
{
    QFETCH(QByteArray, header);
    QFETCH(QStringList, findings);

    OxErrHeaderFileParser parser;
    const HeaderDiagnosis diagnosis = diagnoseHeaderText(header, QStringLiteral("h.h"), parser);
    QStringList found;
    for (const Diagnostic& finding : diagnosis.diagnostics) {
        if (finding.kind.isEmpty())
            continue;
        found << QStringLiteral("%1 %2 %3")
                     .arg(finding.line)
                     .arg(finding.severity == Diagnostic::Error ? "error" : "warning")
                     .arg(finding.kind);
    }
    QCOMPARE(found, findings);
    QCOMPARE(diagnosis.hasErrors(), findings.join(' ').contains(QStringLiteral(" error ")));
}

QTEST_APPLESS_MAIN(TestHeaderDiagnosis)

#include "tst_headerdiagnosis.moc"
