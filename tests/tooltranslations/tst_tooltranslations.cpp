// Tables of command lines read best with plain string literals.
#undef QT_NO_CAST_FROM_ASCII

// The tool's translation commands as a user runs them, beside Qt's own
// lrelease and lconvert.

#include <oxerr/oxerrheaderfileparser.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

namespace {

struct Run
{
    int status = -1;
    QString out;
    QString err;
};

Run runProgram(const QString& program, const QString& workDir, const QStringList& arguments)
{
    QProcess process;
    process.setWorkingDirectory(workDir);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("OXHMI_LOCATION_BASE"));
    environment.remove(QStringLiteral("OXHMI_LOCATION_APPL"));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    Run run;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.status = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

Run runTool(const QString& workDir, const QStringList& arguments)
{
    return runProgram(QStringLiteral(OXERR_TOOL_PATH), workDir, arguments);
}

bool compileHeader(const QString& headerPath, const QString& directory)
{
    OxErrHeaderFileParser parser;
    const QString baseName = parser.outputFileBaseName(headerPath);
    QString message;
    return parser.saveBinaryFile(QDir(directory).filePath(baseName + QStringLiteral(".err")),
                                 message);
}

// Compiles a translator's fixture into directory under name, with lrelease.
bool releaseFixture(const QString& fixture, const QString& directory, const QString& name)
{
    const Run run =
        runProgram(QStringLiteral(OXERR_LRELEASE_PATH), directory,
                   {QStringLiteral("-silent"), QStringLiteral("-nounfinished"),
                    QStringLiteral(OXERR_TS_FIXTURES "/") + fixture, QStringLiteral("-qm"), name});
    return run.status == 0;
}

} // namespace

class ToolTranslationsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
#ifdef Q_OS_WIN
        QSKIP("lrelease and lconvert are the build machine's programs, which a Windows program "
              "cannot start");
#endif
    }

    // lookup --language: the answers beside the translations of an installed
    // German file; a language without a file says so on every text.
    void lookup_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        const QString translated = QStringLiteral("0x00300401\n"
                                                  "  module      0x00300000 \"Axis control\"\n"
                                                  "  sub-module  0x00000400 AXIS_SUB_DRIVE "
                                                  "\"Drive interface\"\n"
                                                  "  error       AXIS_ERR_DRIVE_NOT_READY "
                                                  "\"Drive not ready\"\n"
                                                  "  module      %1 \"Achssteuerung\"\n"
                                                  "  sub-module  %1 \"Antriebsschnittstelle\"\n"
                                                  "  error       %1 \"Antrieb nicht bereit\"\n");
        QTest::newRow("German") << QStringList{"lookup", "--language", "de", "0x300401"} << 0
                                << translated.arg(QStringLiteral("de")) << QString();
        QTest::newRow("Austrian falls back to German")
            << QStringList{"lookup", "--language", "de_AT", "0x300401"} << 0
            << translated.arg(QStringLiteral("de_AT")) << QString();
        QTest::newRow("no file for French")
            << QStringList{"lookup", "--language", "fr", "0x300402"} << 0
            << QStringLiteral("0x00300402\n"
                              "  module      0x00300000 \"Axis control\"\n"
                              "  sub-module  0x00000400 AXIS_SUB_DRIVE \"Drive interface\"\n"
                              "  error       AXIS_ERR_DRIVE_HOT \"Drive overtemperature\"\n"
                              "  module      fr (not translated)\n"
                              "  sub-module  fr (not translated)\n"
                              "  error       fr (not translated)\n")
            << QString();
        QTest::newRow("unknown code: no translation")
            << QStringList{"lookup", "--language", "de", "0x300C05"} << 1 << QString()
            << QStringLiteral("oxerr: unknown code 0x00300C05: module 0x00300000 (Axis control) "
                              "has no entry for it\n");
        QTest::newRow("unknown language")
            << QStringList{"lookup", "--language", "xx", "0x300401"} << 2 << QString()
            << QStringLiteral("oxerr lookup: unknown language 'xx' (write a language as Qt names "
                              "it: de, de_AT, pt_BR) (see 'oxerr help lookup')\n");
        QTest::newRow("a language that is no file name")
            << QStringList{"lookup", "--language", "../de", "0x300401"} << 2 << QString()
            << QStringLiteral("oxerr lookup: unknown language '../de' (write a language as Qt "
                              "names it: de, de_AT, pt_BR) (see 'oxerr help lookup')\n");
    }

    void lookup()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QTemporaryDir work;
        QVERIFY(QDir(work.path()).mkpath(QStringLiteral("base")));
        const QString base = QDir(work.path()).filePath(QStringLiteral("base"));
        QVERIFY(compileHeader(QStringLiteral(OXERR_EXAMPLES_DIR "/axis_errors.h"), base));
        QVERIFY(releaseFixture(QStringLiteral("axis_de.ts"), base,
                               QStringLiteral("axis_errors_de.qm")));
        const Run run = runTool(work.path(), arguments);
        QCOMPARE(run.err, err);
        QCOMPARE(run.out, out);
        QCOMPARE(run.status, status);
    }

    // The JSON answer carries the translations and their file; null where
    // there is none.
    void lookupJson()
    {
        QTemporaryDir work;
        QVERIFY(QDir(work.path()).mkpath(QStringLiteral("base")));
        const QString base = QDir(work.path()).filePath(QStringLiteral("base"));
        QVERIFY(compileHeader(QStringLiteral(OXERR_EXAMPLES_DIR "/axis_errors.h"), base));
        QVERIFY(releaseFixture(QStringLiteral("axis_de.ts"), base,
                               QStringLiteral("axis_errors_de.qm")));
        const Run run = runTool(work.path(), {QStringLiteral("lookup"), QStringLiteral("--json"),
                                              QStringLiteral("--language"), QStringLiteral("de"),
                                              QStringLiteral("0x300402")});
        QCOMPARE(run.status, 0);
        const QJsonObject translation = QJsonDocument::fromJson(run.out.toUtf8())
                                            .array()
                                            .at(0)
                                            .toObject()
                                            .value(QStringLiteral("translation"))
                                            .toObject();
        QCOMPARE(translation.value(QStringLiteral("language")).toString(), QStringLiteral("de"));
        QCOMPARE(
            QFileInfo(translation.value(QStringLiteral("file")).toString()).canonicalFilePath(),
            QFileInfo(QDir(base).filePath(QStringLiteral("axis_errors_de.qm")))
                .canonicalFilePath());
        QCOMPARE(translation.value(QStringLiteral("moduleName")).toString(),
                 QStringLiteral("Achssteuerung"));
        QVERIFY(translation.value(QStringLiteral("errorText")).isNull());
    }
};

QTEST_GUILESS_MAIN(ToolTranslationsTest)
#include "tst_tooltranslations.moc"
