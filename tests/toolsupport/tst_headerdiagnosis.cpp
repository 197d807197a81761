// The header's diagnosis of the support library in process: it files the
// catalogue exactly as the library's converter does, and finds what each
// kind of fault looks like at its line.

#include "findingkind.h"
#include "headerdiagnosis.h"
#include "headerfixer.h"

#include "header/oxerrheaderformat.h"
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
    void everyKindHasARow();
    void fixes_data();
    void fixes();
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

namespace {

struct FindingsRow
{
    const char* name;
    QByteArray header;
    // "LINE SEVERITY KIND" of each finding that has a kind, in order.
    QStringList findings;
};

// One row at least for every kind of finding; kinds a small header cannot
// show are named in uncoveredKinds().
QList<FindingsRow> findingsRows()
{
    const QByteArray head = "//**ModuleCode:0x00300000\n"
                            "//**ErrBeginSubModules\n"
                            "//**Name:Drive\n"
                            "#define SUB_DRIVE 0x400\n"
                            "//**ErrEndSubModules\n"
                            "//**ErrBeginErrorCodes:SUB_DRIVE\n";
    const QByteArray end = "//**ErrEndErrorCodes\n";
    const QByteArray global = "//**ModuleCode:0x00300000\n//**ErrBeginGlobalErrorCodes\n";
    const QByteArray text = "//**Text:Ready\n";
    const auto one = [&](const char* line) { return head + text + line + "\n" + end; };
    return {
        {"clean", one("#define ERR_READY 0x1"), {}},
        {"decimal-looking value", one("#define ERR_TEN 10"), {"8 warning decimal"}},
        {"value with a C suffix", one("#define ERR_TWO 0x2UL"), {"8 error suffix"}},
        {"value read otherwise than C reads it",
         one("#define ERR_TWO 0x1 + 1"),
         {"8 error c-value"}},
        {"value in a macro call", one("#define ERR_TWO __MSABI_LONG(0x2)"), {"8 error macro-call"}},
        {"parenthesised value", one("#define ERR_TWO (0x2)"), {"8 error parenthesised"}},
        {"value beyond 32 bits", one("#define ERR_WIDE 0x123456789"), {"8 error too-wide"}},
        {"value that is no number", one("#define ERR_ODD 12G"), {"8 error not-hex"}},
        {"alias", one("#define ERR_AGAIN ERR_READY"), {"8 error alias"}},
        {"define without a value", one("#define ERR_EMPTY"), {"8 error empty-define"}},
        {"C comment", one("/* a comment */"), {"7 warning unused-text", "8 error c-comment"}},
        {"preprocessor line", one("#if 1"), {"7 warning unused-text", "8 error preprocessor"}},
        {"C code", one("int x;"), {"7 warning unused-text", "8 error not-define"}},
        {"marker that does not end the block",
         one("//**ErrEndSubModules"),
         {"7 warning unused-text", "8 error end-marker"}},
        {"error value 0", one("#define ERR_NONE 0x0"), {"8 warning zero-value"}},
        {"define without its text",
         head + "#define ERR_BARE 0x3\n" + end,
         {"7 error missing-text"}},
        {"sub-module without its name",
         "//**ModuleCode:0x00300000\n//**ErrBeginSubModules\n#define SUB_DRIVE 0x400\n"
         "//**ErrEndSubModules\n",
         {"3 error missing-name"}},
        {"block of an unknown sub-module",
         "//**ModuleCode:0x00300000\n//**ErrBeginErrorCodes:SUB_NONE\n" + text +
             "#define ERR_A 0x1\n" + end,
         {"2 error unknown-sub-module"}},
        {"no module code",
         "//**ErrBeginGlobalErrorCodes\n" + text + "#define ERR_A 0x1\n" + end,
         {"0 error module-code"}},
        {"defines outside every block",
         "//**ModuleCode:0x00300000\n#define ERR_A 0x1\n",
         {"2 error stray-defines"}},
        {"no marker at all", "#define ERR_A 0x1\n", {"0 error unannotated"}},
        {"bytes that are no UTF-8 in a text",
         "\xEF\xBB\xBF" + global +
             "//**Text:Re\xFF"
             "ady\n#define ERR_A 0x1\n" +
             end,
         {"3 error encoding"}},
        {"bytes that are no UTF-8 in a comment",
         "\xEF\xBB\xBF" + global +
             "// Re\xFF"
             "ady\n" +
             text + "#define ERR_A 0x1\n" + end,
         {"3 warning encoding-comment"}},
        // A define or text that a mended block files reaches the catalogue.
        {"bytes that are no UTF-8 where the mended block files",
         "\xEF\xBB\xBF" + global +
             "//**Text:A\n#define E_A (0x1) // \xFF\n//**Text:B\xFF\n#define E_B 0x2\n" + end,
         {"4 error encoding", "4 error parenthesised", "5 error encoding"}},
        {"line beyond the limit",
         global + QByteArray(OxErrHeaderFormat::MaxLineLength + 1, 'x') + "\n",
         {"2 warning open-block", "3 error line-length"}},
        {"define in a C comment", one("/* #define ERR_OLD 0x3 */"), {"8 warning comment-define"}},
        {"text that no define takes", head + text + end, {"7 warning unused-text"}},
        {"block without its end marker",
         head + text + "#define ERR_OPEN 0x4\n",
         {"6 warning open-block"}},
        {"key given twice",
         "//**ModuleCode:0x00300000\n" + global.mid(26) + text + "#define ERR_A 0x1\n" + end +
             "//**ModuleName:A\n//**ModuleName:B\n",
         {"7 warning repeated-key"}},
        {"misspelt marker", one("#define ERR_A 0x1") + "//**Modulename:A\n", {"10 warning marker"}},
        {"value filed twice",
         head + text + "#define ERR_A 0x1\n" + text + "#define ERR_B 0x1\n" + end,
         {"10 warning redefined"}},
        {"value with bits outside its field", one("#define ERR_A 0x400"), {"8 warning field-bits"}},
        // After a block's first failure the rest is read as the mended block
        // reads it: every fault of the block is told in one check.
        {"faults after the first failure",
         head +
             "//**Text:A\n#define ERR_A (0x1)\n#define ERR_B 0x2\n//**Text:C\n"
             "#define ERR_C 10\n//**Text:\n#define ERR_D 0x4\n" +
             end,
         {"8 error parenthesised", "9 error missing-text", "11 warning decimal",
          "13 error missing-text"}},
        {"a text before a sub-module's define in its place",
         "//**ModuleCode:0x00300000\n//**ErrBeginSubModules\n//**Text:Drive\n"
         "#define SUB_DRIVE 0x400\n//**ErrEndSubModules\n",
         {"3 error end-marker"}},
    };
}

// Kinds that need more than a small header to show.
const QStringList& uncoveredKinds()
{
    // Running out of memory is shown under a memory limit, in the bounded
    // memory tests; an empty catalogue is told by compile, which writes it,
    // in the tool's tests.
    static const QStringList kinds{QStringLiteral("memory"), QStringLiteral("empty-catalogue")};
    return kinds;
}

QStringList kindsOf(const HeaderDiagnosis& diagnosis)
{
    QStringList found;
    for (const Diagnostic& finding : diagnosis.diagnostics) {
        if (finding.kind.isEmpty())
            continue;
        found << QStringLiteral("%1 %2 %3")
                     .arg(finding.line)
                     .arg(finding.severity == Diagnostic::Error ? "error" : "warning")
                     .arg(finding.kind);
    }
    return found;
}

HeaderDiagnosis diagnose(const QByteArray& header)
{
    OxErrHeaderFileParser parser;
    return diagnoseHeaderText(header, QStringLiteral("h.h"), parser);
}

} // namespace

void TestHeaderDiagnosis::findings_data()
{
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<QStringList>("findings");
    for (const FindingsRow& row : findingsRows())
        QTest::newRow(row.name) << row.header << row.findings;
}

void TestHeaderDiagnosis::findings()
{
    QFETCH(QByteArray, header);
    QFETCH(QStringList, findings);

    const HeaderDiagnosis diagnosis = diagnose(header);
    QCOMPARE(kindsOf(diagnosis), findings);
    QCOMPARE(diagnosis.hasErrors(), findings.join(' ').contains(QStringLiteral(" error ")));
}

// A new kind comes with its row: every kind of the table is shown by one.
void TestHeaderDiagnosis::everyKindHasARow()
{
    QSet<QString> shown;
    for (const FindingsRow& row : findingsRows()) {
        for (const QString& finding : row.findings)
            shown.insert(finding.section(QLatin1Char(' '), 2));
    }
    QStringList missing;
    for (const FindingKind& kind : findingKinds()) {
        const QString name = QLatin1String(kind.name);
        if (!shown.contains(name) && !uncoveredKinds().contains(name))
            missing << name;
        QCOMPARE(&findingKind(kind.id), &kind);
        QCOMPARE(findingKind(name), &kind);
    }
    QCOMPARE(missing, QStringList());
}

void TestHeaderDiagnosis::fixes_data()
{
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<QByteArray>("fixed");
    const QByteArray global = "//**ModuleCode:0x00300000\n//**ErrBeginGlobalErrorCodes\n";
    const QByteArray end = "//**ErrEndErrorCodes\n";
    // The text before an alias stays the alias's also after a line that
    // is no define.
    QTest::newRow("alias after a preprocessor line moves with its text")
        << QByteArray(global +
                      "//**Text:A\n#define E_A 0x1\n//**Text:Again\n#if 1\n"
                      "#define E_AGAIN E_A\n#endif\n" +
                      end)
        << QByteArray(global + "//**Text:A\n#define E_A 0x1\n#if 1\n#endif\n" + end +
                      "// Again\n#define E_AGAIN E_A\n");
    QTest::newRow("zero value without the word defined is left")
        << QByteArray(global + "//**Text:A\n#define E_OK 0x0\n" + end)
        << QByteArray(global + "//**Text:A\n#define E_OK 0x0\n" + end);
    // A symbol defined again before the block keeps its later value: no
    // change of C's meaning is told for it.
    QTest::newRow("a symbol defined again")
        << QByteArray("#define E_BASE 1\n#undef E_BASE\n#define E_BASE 2\n" + global +
                      "//**Text:A\n#define E_A (E_BASE + 1)\n" + end)
        << QByteArray("#define E_BASE 1\n#undef E_BASE\n#define E_BASE 2\n" + global +
                      "//**Text:A\n#define E_A 0x00000003\n" + end);
    QTest::newRow("text marker in place of the name marker")
        << QByteArray("//**ModuleCode:0x00300000\n//**ErrBeginSubModules\n//**Text:Drive\n"
                      "#define SUB_DRIVE 0x400\n//**ErrEndSubModules\n")
        << QByteArray("//**ModuleCode:0x00300000\n//**ErrBeginSubModules\n//**Name:Drive\n"
                      "#define SUB_DRIVE 0x400\n//**ErrEndSubModules\n");
}

void TestHeaderDiagnosis::fixes()
{
    QFETCH(QByteArray, header);
    QFETCH(QByteArray, fixed);
    HeaderDiagnosis left;
    const FixedHeader result =
        fixHeaderCompletely(diagnose(header), QStringLiteral("h.h"), FixChoices(), left);
    QCOMPARE(result.content, fixed);
    // No fix of these changes what C gives a define.
    QCOMPARE(result.cChanges, QStringList());
    // Fixed once, a header is fixed for good.
    HeaderDiagnosis again;
    QCOMPARE(fixHeaderCompletely(left, QStringLiteral("h.h"), FixChoices(), again).made, 0);
}

QTEST_APPLESS_MAIN(TestHeaderDiagnosis)

#include "tst_headerdiagnosis.moc"
