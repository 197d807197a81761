// The tool's translation commands as a user runs them, beside Qt's own
// lrelease and lconvert.

#include "oxerrtestprocess.h"

#include <oxerr/oxerrheaderfileparser.h>
#include <oxerr/oxerrtranslations.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtCore/QXmlStreamReader>
#include <QtTest/QtTest>

namespace {

using Run = OxErrTest::ProcessRun;

// Takes the folder before the arguments, so that a call ends with its argument list, and hands
// both on in the order the shared helper wants. Relative paths in the arguments, such as
// "ts/axis_errors_de.ts", count from workDir.
Run runProgram(const QString& program, const QString& workDir, const QStringList& arguments)
{
    return OxErrTest::runProgram(program, arguments, workDir);
}

// Runs the built tool with no environment or input of the test's own. deskCommands() needs both
// and so calls OxErrTest::runProgram itself.
Run runTool(const QString& workDir, const QStringList& arguments)
{
    return runProgram(QStringLiteral(OXERR_TOOL_PATH), workDir, arguments);
}

// Uses the library in process rather than the tool, so that a test's catalogue does not depend on
// the tool's own compile command. The folder must exist already: the callers make it with mkpath
// first.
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
    // With -nounfinished lrelease leaves unfinished translations out of the .qm, and a lookup of
    // such a text finds nothing there. The tests of untranslated texts build on this. The name is
    // relative and lands in the folder the program runs in.
    const Run run =
        runProgram(QStringLiteral(OXERR_LRELEASE_PATH), directory,
                   {QStringLiteral("-silent"), QStringLiteral("-nounfinished"),
                    QStringLiteral(OXERR_TS_FIXTURES "/") + fixture, QStringLiteral("-qm"), name});
    return run.status == 0;
}

// A file that cannot be opened reads as no bytes, the same as an empty one. Tests therefore
// compare the result with content they expect, or check that something is found in it.
QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opening for writing alone truncates, so old content never remains behind shorter new content.
// The comparison with the size catches a short write as well as the -1 of a failed one. The folder
// must exist.
bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// What a translator does in Qt Linguist: fills in the translation of each
// source named and marks it finished.
bool translate(const QString& path, const QHash<QString, QString>& translations)
{
    // Works on the file as plain text and not through an XML writer, so that whatever is not
    // replaced stays as the tool wrote it.
    QString text = QString::fromUtf8(readBytes(path));
    for (auto it = translations.constBegin(); it != translations.constEnd(); ++it) {
        // The source is escaped because it is matched literally, and the dot must match line ends
        // because the translation stands on a later line than its source. The lazy .*? stops at
        // the first empty unfinished translation after the source, so name just sources whose
        // translation is still empty.
        const QRegularExpression message(
            QStringLiteral(
                "(<source>%1</source>.*?)<translation type=\"unfinished\"></translation>")
                .arg(QRegularExpression::escape(it.key())),
            QRegularExpression::DotMatchesEverythingOption);
        // A source that is not found ends the work before anything is written, so a failed call
        // leaves the file as it was.
        if (!text.contains(message))
            return false;
        // \1 puts back what stood between the source and its translation, such as comments. The
        // new element has no type attribute, which is how a .ts file marks a translation as
        // finished.
        text.replace(message, QStringLiteral("\\1<translation>%1</translation>").arg(it.value()));
    }
    return writeBytes(path, text.toUtf8());
}

// A message of a .ts file as the test reads it back, by its own reading.
struct Message
{
    // Empty for a finished translation; otherwise the attribute as written, "unfinished" or
    // "vanished" in these tests.
    QString type;
    QString translation;
    // The text the translation was made for, where the source has changed since; empty otherwise.
    QString oldSource;
    QString extraComment;
    // Each entry is "file:line", with the file as written in the .ts, which is relative to the
    // folder of the .ts file.
    QStringList locations;
};

// Context name and source to message.
QMap<QString, Message> messagesOf(const QString& path, QString* language = nullptr)
{
    // The key is "context|source", for example "axis|Drive fault". The disambiguating <comment> is
    // no part of it, so two messages of one source in one context would leave just the later one
    // here; textOfTwoRoles() counts in the raw bytes for that reason.
    QMap<QString, Message> messages;
    QXmlStreamReader reader(readBytes(path));
    QString context;
    QString source;
    Message message;
    // atEnd() is also true after an error, so a malformed file ends the loop instead of spinning
    // in it; the error is looked at after the loop.
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            // The name refers into the reader's own storage and holds until the reader moves on.
            // readElementText() moves it, so the branches must stay one else-if chain in which no
            // comparison follows a read.
            const QStringRef name = reader.name();
            if (name == QLatin1String("TS") && language)
                *language = reader.attributes().hasAttribute(QLatin1String("language"))
                                ? reader.attributes().value(QLatin1String("language")).toString()
                                : QString();
            else if (name == QLatin1String("name"))
                context = reader.readElementText();
            else if (name == QLatin1String("message"))
                message = Message();
            else if (name == QLatin1String("source"))
                source = reader.readElementText();
            else if (name == QLatin1String("oldsource"))
                message.oldSource = reader.readElementText();
            else if (name == QLatin1String("extracomment"))
                message.extraComment = reader.readElementText();
            else if (name == QLatin1String("location"))
                message.locations
                    << reader.attributes().value(QLatin1String("filename")).toString() +
                           QLatin1Char(':') +
                           reader.attributes().value(QLatin1String("line")).toString();
            else if (name == QLatin1String("translation")) {
                // The attribute has to be read before the text: readElementText() leaves the
                // reader on the end tag, which has no attributes.
                message.type = reader.attributes().value(QLatin1String("type")).toString();
                message.translation = reader.readElementText();
            }
        } else if (reader.isEndElement() && reader.name() == QLatin1String("message")) {
            // Stored at the end tag, when the children have been read in whatever order they came.
            // The start tag reset the message, so a field that is absent here cannot come from the
            // message before.
            messages.insert(context + QLatin1Char('|') + source, message);
        }
    }
    // A file with an XML error gives an empty map rather than the messages read up to it. An
    // element inside a text counts as such an error too, because readElementText() accepts none by
    // default.
    return reader.hasError() ? QMap<QString, Message>() : messages;
}

// lconvert reads the file and writes it as gettext's .po, without a word.
bool lconvertReads(const QString& workDir, const QString& path)
{
    // The path must be relative to workDir, since the size of the result is looked up below it. A
    // silent run with status 0 is not enough: the .po must also hold something, and a missing file
    // has size 0. The .po stays beside the .ts file.
    const Run run = runProgram(
        QStringLiteral(OXERR_LCONVERT_PATH), workDir,
        {QStringLiteral("-i"), path, QStringLiteral("-o"), path + QStringLiteral(".po")});
    return run.status == 0 && run.err.isEmpty() &&
           QFileInfo(workDir + QLatin1Char('/') + path + QStringLiteral(".po")).size() > 0;
}

// Like releaseFixture(), but for a .ts file the test has made itself. Both paths may be absolute
// or relative to workDir. Unfinished translations are left out here as well.
bool release(const QString& workDir, const QString& ts, const QString& qm)
{
    return runProgram(QStringLiteral(OXERR_LRELEASE_PATH), workDir,
                      {QStringLiteral("-silent"), QStringLiteral("-nounfinished"), ts,
                       QStringLiteral("-qm"), qm})
               .status == 0;
}

// "base" in work, holding the example axis module and its German translation
// file; null when it cannot be made.
QString installGermanAxis(const QTemporaryDir& work)
{
    // The conditions run in order: the folder must be there before the catalogue and the .qm are
    // written into it. The .qm is named after the module's text file and the language. lookup()
    // and lookupJson() give no --base and still expect their answers from this folder.
    const QString base = QDir(work.path()).filePath(QStringLiteral("base"));
    if (!QDir().mkpath(base) ||
        !compileHeader(QStringLiteral(OXERR_EXAMPLES_DIR "/axis_errors.h"), base) ||
        !releaseFixture(QStringLiteral("axis_de.ts"), base, QStringLiteral("axis_errors_de.qm")))
        return QString();
    return base;
}

} // namespace

// Each test works in a temporary folder of its own, so the tests share no files and can run alone
// or in another order. Methods ending in _data() fill the table of rows, and Qt Test runs the
// method of the same name once for each row.
class ToolTranslationsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
#ifdef Q_OS_WIN
        // A skip in initTestCase() skips the whole class, so no test has to ask for the platform
        // itself.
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
        // The code is the sum of its parts: module 0x00300000, sub-module 0x400 and error 1 give
        // 0x00300401. The language stands in three places as %1, and a single arg() call fills all
        // three.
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
        // The translations come from the German file, but the answer names the language asked for,
        // de_AT, and not the one whose file was found.
        QTest::newRow("Austrian falls back to German")
            << QStringList{"lookup", "--language", "de_AT", "0x300401"} << 0
            << translated.arg(QStringLiteral("de_AT")) << QString();
        // A missing translation is no failure: the code itself is known, so the status stays 0 and
        // the texts of the catalogue are printed as usual.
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
        // The module of the code is known but has no such error, which gives status 1 and nothing
        // on the output. No line about the language is expected either, as there is no text to
        // translate.
        QTest::newRow("unknown code: no translation")
            << QStringList{"lookup", "--language", "de", "0x300C05"} << 1 << QString()
            << QStringLiteral("oxerr: unknown code 0x00300C05: module 0x00300000 (Axis control) "
                              "has no entry for it\n");
        // A wrong argument gives status 2, apart from the 1 of an unknown code, so a script can
        // tell the two cases.
        QTest::newRow("unknown language")
            << QStringList{"lookup", "--language", "xx", "0x300401"} << 2 << QString()
            << QStringLiteral("oxerr lookup: unknown language 'xx' (write a language as Qt names "
                              "it: de, de_AT, pt_BR) (see 'oxerr help lookup')\n");
        // The language becomes part of a file name, as in axis_errors_de.qm, so one with a path in
        // it has to be refused before a file is looked for. The answer is the same as for any
        // unknown language.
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
        const QString base = installGermanAxis(work);
        // installGermanAxis() tells a failure by a null string. Without this check a failed setup
        // would show up as a puzzling difference in the tool's output.
        QVERIFY(!base.isNull());
        const Run run = runTool(work.path(), arguments);
        // The error output is compared first: a failed comparison ends the test, and the tool's
        // own message explains more than a wrong status would.
        QCOMPARE(run.err, err);
        QCOMPARE(run.out, out);
        QCOMPARE(run.status, status);
    }

    // A text used both as a module's name and as error texts is one message
    // per role, told apart by the role as Linguist's disambiguation, so that
    // German can say each in its own word; the identical error texts stay one
    // message. A translation file of one message for the text still answers
    // both.
    void textOfTwoRoles()
    {
        QTemporaryDir work;
        const QDir dir(work.path());
        // The text "Timeout" is used three times: as the module's name and as the texts of errors
        // 0x600401 and 0x600402. Each code is module 0x600000 plus sub-module 0x400 plus the
        // error's value.
        QVERIFY(writeBytes(dir.filePath(QStringLiteral("timeout_errors.h")),
                           "//**ModuleCode:0x600000\n//**ModuleName:Timeout\n"
                           "//**TextFile:timeout_errors\n//**TextContext:timeout\n"
                           "//**ErrBeginSubModules\n//**Name:Watchdog\n"
                           "#define TO_SUB_WATCHDOG 0x400\n//**ErrEndSubModules\n"
                           "//**ErrBeginErrorCodes:TO_SUB_WATCHDOG\n"
                           "//**Text:Timeout\n#define TO_ERR_TIMEOUT 0x1\n"
                           "//**Text:Timeout\n#define TO_ERR_TIMEOUT_AGAIN 0x2\n"
                           "//**ErrEndErrorCodes\n"));
        QVERIFY(dir.mkpath(QStringLiteral("base")));
        QVERIFY(compileHeader(dir.filePath(QStringLiteral("timeout_errors.h")),
                              dir.filePath(QStringLiteral("base"))));
        const QString tsPath = dir.filePath(QStringLiteral("ts/timeout_errors_de.ts"));
        const QString qmPath = dir.filePath(QStringLiteral("base/timeout_errors_de.qm"));
        // Gives the module's name and the error text for one code of the two-role text, so each
        // comparison below checks both roles in one call. If the output is not the JSON expected,
        // both strings come out empty and the comparison fails.
        const auto lookupTexts = [&] {
            const Run run = runTool(work.path(), {"lookup", "--base", "base", "--language", "de",
                                                  "--json", "0x600401"});
            const QJsonObject translation = QJsonDocument::fromJson(run.out.toUtf8())
                                                .array()
                                                .first()
                                                .toObject()
                                                .value(QStringLiteral("translation"))
                                                .toObject();
            return QStringList{translation.value(QStringLiteral("moduleName")).toString(),
                               translation.value(QStringLiteral("errorText")).toString()};
        };

        // A file of one message for the text, as one written before: it
        // answers both uses.
        QVERIFY(dir.mkpath(QStringLiteral("ts")));
        // This message has no <comment>, so it is found by its source and context alone. Its
        // extracomment lists the module and both errors together.
        QVERIFY(writeBytes(tsPath, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n"
                                   "<TS version=\"2.1\" language=\"de\">\n<context>\n"
                                   "<name>timeout</name>\n<message>\n<source>Timeout</source>\n"
                                   "<extracomment>module 0x00600000\nerror 0x00600401 "
                                   "TO_ERR_TIMEOUT\nerror 0x00600402 TO_ERR_TIMEOUT_AGAIN"
                                   "</extracomment>\n"
                                   "<translation>Zeitlimit</translation>\n</message>\n"
                                   "</context>\n</TS>\n"));
        QVERIFY(release(work.path(), tsPath, qmPath));
        // Both roles must fall back from the message with a disambiguation to the one without;
        // otherwise a .qm made from such a file would lose its translations.
        QCOMPARE(lookupTexts(), QStringList({"Zeitlimit", "Zeitlimit"}));

        // Brought up to the header: a message per role; the module's name
        // offers the old translation, unfinished.
        const Run update =
            runTool(work.path(), {"ts", "--language", "de", "-o", "ts", "timeout_errors.h"});
        QCOMPARE(update.status, 0);
        QByteArray ts = readBytes(tsPath);
        // Three uses make two messages, as the two errors share one. The count is taken in the
        // bytes because messagesOf() would merge messages that have the same source and context.
        QCOMPARE(ts.count("<source>Timeout</source>"), 2);
        QCOMPARE(ts.count("<comment>module name</comment>"), 1);
        QCOMPARE(ts.count("<comment>error text</comment>"), 1);
        // Found once: the error text's message does not get the old translation but stays empty,
        // which the search for an empty translation below relies on.
        QCOMPARE(ts.count("<translation type=\"unfinished\">Zeitlimit</translation>"), 1);

        // Translated in two words, each use answers with its own.
        ts.replace("<translation type=\"unfinished\">Zeitlimit</translation>",
                   "<translation>Zeitüberwachung</translation>");
        // The position is certain to be above 0 when the comment is found, since the XML
        // declaration comes first; -1 means it is missing.
        const int errorText = ts.indexOf("<comment>error text</comment>");
        QVERIFY(errorText > 0);
        // Searched from the error text's comment onwards, because the sub-module's name "Watchdog"
        // has an empty unfinished translation of its own that may stand earlier in the file.
        const int empty = ts.indexOf("<translation type=\"unfinished\"></translation>", errorText);
        QVERIFY(empty > 0);
        // Replaces by position and length, so that one element alone changes. Replacing by content
        // would give the same German word to other empty translations too.
        ts.replace(empty, int(qstrlen("<translation type=\"unfinished\"></translation>")),
                   "<translation>Zeitüberschreitung</translation>");
        QVERIFY(writeBytes(tsPath, ts));
        QVERIFY(release(work.path(), tsPath, qmPath));
        QCOMPARE(lookupTexts(), QStringList({"Zeitüberwachung", "Zeitüberschreitung"}));
    }

    // The commands a technician reads texts with take --language as lookup
    // does, and "system" for the user's locale.
    void deskCommands_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        // The code in the line stays and gets its symbol and translated text in brackets behind
        // it; the words around it are left alone. Two rows share this text, so naming the language
        // and taking it from the locale must give the same output.
        const QString annotated =
            QStringLiteral("x 0x00300401 [AXIS_ERR_DRIVE_NOT_READY: Antrieb nicht bereit] y\n");
        // With LANG set to C the locale offers no language, so the German text can come from the
        // option alone.
        QTest::newRow("annotate in German")
            << QStringList{"annotate", "--language", "de"} << QStringLiteral("C")
            << QByteArray("x 0x00300401 y\n") << 0 << annotated << QString();
        QTest::newRow("annotate in the user's language")
            << QStringList{"annotate", "--language", "system"} << QStringLiteral("de_AT.UTF-8")
            << QByteArray("x 0x00300401 y\n") << 0 << annotated << QString();
        // This error has no finished translation in the fixture. Unlike lookup, annotate puts in
        // the catalogue's text without remarking on it.
        QTest::newRow("annotate, untranslated text as it is")
            << QStringList{"annotate", "--language", "de"} << QStringLiteral("C")
            << QByteArray("0x00300402\n") << 0
            << QStringLiteral("0x00300402 [AXIS_ERR_DRIVE_HOT: Drive overtemperature]\n")
            << QString();
        // The search ignores case: "antrieb" finds "Antrieb nicht bereit". The sub-module's
        // "Antriebsschnittstelle" also holds the word but gives no line of its own, as find lists
        // errors.
        QTest::newRow("find a word of the translation")
            << QStringList{"find", "--language", "de", "antrieb"} << QStringLiteral("C")
            << QByteArray() << 0
            << QStringLiteral("0x00300401 AXIS_ERR_DRIVE_NOT_READY \"Antrieb nicht bereit\"\n")
            << QString();
        // The search also looks in the catalogue's own text, yet the line printed shows the
        // translation. Someone who knows just the English text still finds the code.
        QTest::newRow("find a word of the catalogue's text")
            << QStringList{"find", "--language", "de", "ready"} << QStringLiteral("C")
            << QByteArray() << 0
            << QStringLiteral("0x00300401 AXIS_ERR_DRIVE_NOT_READY \"Antrieb nicht bereit\"\n")
            << QString();
        // The text format prints the error's text alone, already translated, without code, module
        // or sub-module.
        QTest::newRow("lookup in the user's language")
            << QStringList{"lookup", "--format", "text", "--language", "system", "0x300401"}
            << QStringLiteral("de_DE.UTF-8") << QByteArray() << 0
            << QStringLiteral("Antrieb nicht bereit\n") << QString();
        // "system" is refused as a wrong argument when the locale names no language, rather than
        // falling back to the catalogue's texts without a word. The input plays no part in it.
        QTest::newRow("a user's locale of no language")
            << QStringList{"annotate", "--language", "system"} << QStringLiteral("C")
            << QByteArray() << 2 << QString()
            << QStringLiteral("oxerr annotate: the user's locale names no language (set LANG or "
                              "LC_MESSAGES, e.g. LANG=de_DE.UTF-8, or give a language: de, "
                              "de_AT, pt_BR) (see 'oxerr help annotate')\n");
    }

    void deskCommands()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, lang);
        QFETCH(QByteArray, input);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QTemporaryDir work;
        const QString base = installGermanAxis(work);
        QVERIFY(!base.isNull());
        // The base is given through the environment here, so the rows need no --base, and LANG
        // carries the locale of the row.
        QProcessEnvironment environment = OxErrTest::programEnvironment(
            {QStringLiteral("OXHMI_LOCATION_BASE=") + base, QStringLiteral("LANG=") + lang});
        // These variables take precedence over LANG. Left in place, they would let the locale of
        // the machine that runs the test decide the rows that use "system".
        environment.remove(QStringLiteral("LC_ALL"));
        environment.remove(QStringLiteral("LC_MESSAGES"));
        environment.remove(QStringLiteral("LANGUAGE"));
        const Run run = OxErrTest::runProgram(QStringLiteral(OXERR_TOOL_PATH), arguments,
                                              work.path(), environment, input);
        QCOMPARE(run.err, err);
        QCOMPARE(run.out, out);
        QCOMPARE(run.status, status);
    }

    // A translation file that would lead Qt's reader outside it is refused:
    // the tool names it and says why, once however many codes ask, and the
    // catalogue's own texts answer.
    void refusedTranslationFile_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("untranslated");
        // Asks for two codes of the same module, so the .qm is needed twice while the warning may
        // come once.
        QTest::newRow("lookup") << QStringList{"lookup", "--language", "de",      "--base",
                                               "base",   "0x300401",   "0x300402"}
                                << QStringLiteral("  error       de (not translated)\n");
        // doc goes through the whole catalogue and not through codes given to it, and still may
        // warn just once.
        QTest::newRow("doc") << QStringList{"doc", "--language", "de", "-o", "page.html", "base"}
                             << QString();
    }

    void refusedTranslationFile()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, untranslated);
        QTemporaryDir work;
        const QString base = installGermanAxis(work);
        QVERIFY(!base.isNull());
        const QString qm = QDir(base).filePath(QStringLiteral("axis_errors_de.qm"));
        // Opened for reading and writing because writing alone would truncate the file. The rest
        // of the .qm has to stay intact, so that the damaged offset is the one thing to refuse.
        QFile file(qm);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // The first hash's message offset, at byte 32, far outside.
        QVERIFY(file.seek(32));
        // The number is stored with its highest byte first, so these bytes read as 0x7fffffff, the
        // 2147483647 of the expected message.
        QCOMPARE(file.write("\x7f\xff\xff\xff", 4), qint64(4));
        file.close();

        const Run run = runTool(work.path(), arguments);
        // A refused translation file is a warning and not a failure, since the catalogue can still
        // answer.
        QCOMPARE(run.status, 0);
        // The 335 bytes are the size of the message block lrelease makes from axis_de.ts. A change
        // of that fixture's translations changes the number here as well.
        const QString told = QStringLiteral(
            "axis_errors_de.qm: warning: refused as a translation file: its table of hashes "
            "points to byte 2147483647 of a block of messages of 335 bytes; the catalogue's "
            "own texts are shown\n");
        // Compared from the end, because the message begins with the path of a temporary folder
        // that differs from run to run. The count that follows then rules out a second warning.
        QVERIFY2(run.err.endsWith(told), qPrintable(run.err));
        QCOMPARE(run.err.count(told), 1);
        QVERIFY2(run.out.contains(untranslated), qPrintable(run.out));
    }

    // The JSON answer carries the translations and their file; null where
    // there is none.
    void lookupJson()
    {
        QTemporaryDir work;
        const QString base = installGermanAxis(work);
        QVERIFY(!base.isNull());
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
        // Both paths are made canonical, so that a symbolic link in the temporary folder's path or
        // a relative path in the answer makes no difference.
        QCOMPARE(
            QFileInfo(translation.value(QStringLiteral("file")).toString()).canonicalFilePath(),
            QFileInfo(QDir(base).filePath(QStringLiteral("axis_errors_de.qm")))
                .canonicalFilePath());
        QCOMPARE(translation.value(QStringLiteral("moduleName")).toString(),
                 QStringLiteral("Achssteuerung"));
        // Distinguishes a null from an absent key: a key that is missing gives an undefined value,
        // for which isNull() is false. Readers of the JSON can thus count on the key being there.
        QVERIFY(translation.value(QStringLiteral("errorText")).isNull());
    }

    // The whole road with Qt's tools: header, ts, a translator, lrelease,
    // the application's answers; then a header edit and the update.
    void roundTrip()
    {
        QTemporaryDir work;
        const QDir dir(work.path());
        const QString header = dir.filePath(QStringLiteral("axis_errors.h"));
        // Works on a copy, because the header is edited further down and the example has to stay
        // as it is for the other tests.
        QVERIFY(QFile::copy(QStringLiteral(OXERR_EXAMPLES_DIR "/axis_errors.h"), header));
        QVERIFY(dir.mkpath(QStringLiteral("base")));
        // Kept relative, as the tool prints it in this form and lconvertReads() needs it so. Where
        // the test reads the file itself, it puts the folder in front.
        const QString ts = QStringLiteral("ts/axis_errors_de.ts");

        // The folder "ts" is not made beforehand: the command has to create it.
        Run run = runTool(work.path(), {"ts", "--language", "de", "-o", "ts", "axis_errors.h"});
        QCOMPARE(run.status, 0);
        QCOMPARE(run.out, ts + QLatin1Char('\n'));
        QCOMPARE(run.err, QStringLiteral("oxerr ts: ts/axis_errors_de.ts: 0 finished, 7 unfinished "
                                         "(7 new), 0 vanished\n"));
        QVERIFY(lconvertReads(work.path(), ts));
        QString language;
        QMap<QString, Message> messages = messagesOf(dir.filePath(ts), &language);
        QCOMPARE(language, QStringLiteral("de"));
        QCOMPARE(messages.size(), 7);
        const Message hot = messages.value(QStringLiteral("axis|Drive overtemperature"));
        QCOMPARE(hot.type, QStringLiteral("unfinished"));
        QCOMPARE(hot.extraComment, QStringLiteral("error 0x00300402 AXIS_ERR_DRIVE_HOT"));
        // The line is that of the define, not of its text marker, and the path leads from the .ts
        // file's folder back to the header.
        QCOMPARE(hot.locations, QStringList{QStringLiteral("../axis_errors.h:24")});

        // Four of the seven messages are finished here. The other three stay unfinished and let
        // the later steps show how such texts are answered and counted.
        QVERIFY(translate(
            dir.filePath(ts),
            {{QStringLiteral("Axis control"), QStringLiteral("Achssteuerung")},
             {QStringLiteral("Drive not ready"), QStringLiteral("Antrieb nicht bereit")},
             {QStringLiteral("Drive overtemperature"), QStringLiteral("Antrieb überhitzt")},
             {QStringLiteral("Axis module not initialised"),
              QStringLiteral("Achsmodul nicht initialisiert")}}));
        QVERIFY(release(work.path(), ts, QStringLiteral("base/axis_errors_de.qm")));
        QVERIFY(compileHeader(header, dir.filePath(QStringLiteral("base"))));
        // Set before the library is asked in process, so that it finds the catalogue and the .qm
        // in this test's folder.
        qputenv("OXHMI_LOCATION_BASE", QFile::encodeName(dir.filePath(QStringLiteral("base"))));
        {
            // Lives in a block of its own, so that the object is gone before the header is edited
            // and the files in the base folder are made anew. The later block starts with a fresh
            // one.
            OxErrTranslations translations(QStringLiteral("de"));
            QCOMPARE(translations.getErrorText(0x300401), QStringLiteral("Antrieb nicht bereit"));
            QCOMPARE(translations.getModuleName(0x300401), QStringLiteral("Achssteuerung"));
            // Left unfinished by the translator: the catalogue's text.
            QCOMPARE(translations.getSubModuleName(0x300401), QStringLiteral("Drive interface"));
            QCOMPARE(translations.getErrorText(0x300C01),
                     QStringLiteral("Achsmodul nicht initialisiert"));
        }

        // An update without a change changes no byte.
        const QByteArray translated = readBytes(dir.filePath(ts));
        run = runTool(work.path(), {"ts", "--language", "de", "-o", "ts", "axis_errors.h"});
        QCOMPARE(run.status, 0);
        // Compared as bytes and not as messages, so a change of order, spacing or line ends would
        // show too. It keeps a translator's version control free of empty changes.
        QCOMPARE(readBytes(dir.filePath(ts)), translated);

        // A text changed, a code removed, a code added.
        QString text = QString::fromUtf8(readBytes(header));
        text.replace(QStringLiteral("Text:Drive not ready"),
                     QStringLiteral("Text:Drive is not ready"));
        // The text goes together with its define; a text left alone would be taken for the next
        // define.
        text.replace(QStringLiteral("//**Text:Axis module not initialised\n"
                                    "#define AXIS_ERR_NOT_INITIALISED 0x1\n"),
                     QString());
        text.replace(QStringLiteral("#define AXIS_ERR_DRIVE_HOT 2\n"),
                     QStringLiteral("#define AXIS_ERR_DRIVE_HOT 2\n//**Text:Drive fault\n"
                                    "#define AXIS_ERR_DRIVE_FAULT 3\n"));
        QVERIFY(writeBytes(header, text.toUtf8()));
        run = runTool(work.path(), {"ts", "--language", "de", "-o", "ts", "axis_errors.h"});
        QCOMPARE(run.status, 0);
        // From 4 finished and 3 unfinished: the changed text becomes unfinished (3 and 4), the
        // removed one vanishes (2 and 4), the added one is new (2 and 5). The changed text is not
        // counted as new, because it was recognised as an edit of the old one.
        QCOMPARE(run.err, QStringLiteral("oxerr ts: ts/axis_errors_de.ts: 2 finished, 5 unfinished "
                                         "(1 new), 1 vanished\n"));
        QVERIFY(lconvertReads(work.path(), ts));
        messages = messagesOf(dir.filePath(ts));
        // The 2 finished, 5 unfinished and 1 vanished messages: a vanished one stays in the file,
        // so that its translation is not lost if the text comes back.
        QCOMPARE(messages.size(), 8);
        const Message name = messages.value(QStringLiteral("axis|Axis control"));
        QCOMPARE(name.type, QString());
        QCOMPARE(name.translation, QStringLiteral("Achssteuerung"));
        const Message kept = messages.value(QStringLiteral("axis|Drive overtemperature"));
        QCOMPARE(kept.type, QString());
        QCOMPARE(kept.translation, QStringLiteral("Antrieb überhitzt"));
        const Message changed = messages.value(QStringLiteral("axis|Drive is not ready"));
        QCOMPARE(changed.type, QStringLiteral("unfinished"));
        // The old translation is kept as a proposal, together with the text it was made for, so
        // the translator can see what has changed.
        QCOMPARE(changed.translation, QStringLiteral("Antrieb nicht bereit"));
        QCOMPARE(changed.oldSource, QStringLiteral("Drive not ready"));
        QVERIFY(!messages.contains(QStringLiteral("axis|Drive not ready")));
        const Message added = messages.value(QStringLiteral("axis|Drive fault"));
        QCOMPARE(added.type, QStringLiteral("unfinished"));
        QCOMPARE(added.translation, QString());
        QCOMPARE(added.locations, QStringList{QStringLiteral("../axis_errors.h:24")});
        const Message gone = messages.value(QStringLiteral("axis|Axis module not initialised"));
        QCOMPARE(gone.type, QStringLiteral("vanished"));
        QCOMPARE(gone.translation, QStringLiteral("Achsmodul nicht initialisiert"));
        // The header no longer has a place for this text, so an old location would point to an
        // unrelated line.
        QVERIFY(gone.locations.isEmpty());

        // Released again: the changed text waits for its translator.
        QVERIFY(release(work.path(), ts, QStringLiteral("base/axis_errors_de.qm")));
        // The catalogue has to be compiled again as well, since the source texts changed: a
        // translation is found by the text the catalogue holds.
        QVERIFY(compileHeader(header, dir.filePath(QStringLiteral("base"))));
        {
            OxErrTranslations translations(QStringLiteral("de"));
            // The proposal "Antrieb nicht bereit" is still unfinished and so not in the .qm. The
            // new text of the catalogue is shown rather than a translation that may no longer fit.
            QCOMPARE(translations.getErrorText(0x300401), QStringLiteral("Drive is not ready"));
            QCOMPARE(translations.getErrorText(0x300402), QStringLiteral("Antrieb überhitzt"));
            QCOMPARE(translations.getErrorText(0x300403), QStringLiteral("Drive fault"));
        }
        // The variable holds for the whole process, so it is taken back before this test's
        // temporary folder goes away.
        qunsetenv("OXHMI_LOCATION_BASE");

        // --no-obsolete drops what is gone, and nothing else.
        run = runTool(work.path(),
                      {"ts", "--language", "de", "--no-obsolete", "-o", "ts", "axis_errors.h"});
        QCOMPARE(run.status, 0);
        // The message that was vanished is now told as dropped. The other counts stay at 2 and 5,
        // which shows that unfinished messages are not taken for obsolete ones.
        QCOMPARE(run.err, QStringLiteral("oxerr ts: ts/axis_errors_de.ts: 2 finished, 5 unfinished "
                                         "(0 new), 0 vanished, 1 dropped\n"));
        messages = messagesOf(dir.filePath(ts));
        QCOMPARE(messages.size(), 7);
        QVERIFY(!messages.contains(QStringLiteral("axis|Axis module not initialised")));
        // The proposal from the earlier update survives the option, although it is not finished.
        QCOMPARE(messages.value(QStringLiteral("axis|Drive is not ready")).translation,
                 QStringLiteral("Antrieb nicht bereit"));
    }

    // A .ts file that is not one: its message, and every file as it was.
    void badTsFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("not XML")
            << QByteArray("garbage <\n")
            << "ts/axis_errors_de.ts:1:1: error: not well-formed XML: Start tag "
               "expected; nothing is written\n";
        // The file is well-formed XML, so the root element has to be checked on its own. The
        // position is where the start tag <html> ends, at column 6.
        QTest::newRow("another root element")
            << QByteArray("<?xml version=\"1.0\"?>\n<html><body/></html>\n")
            << "ts/axis_errors_de.ts:2:6: error: the root element is <html>, not <TS>: not a Qt "
               "Linguist translation file; nothing is written\n";
        QTest::newRow("truncated")
            << QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n<TS "
                          "version=\"2.1\" language=\"de\">\n<context>\n    <name>axis</name>\n    "
                          "<message>\n        <source>Drive not")
            << "ts/axis_errors_de.ts:7:25: error: not well-formed XML: Premature end of document; "
               "nothing is written\n";
        // With no data at all there is no column to name, so the message gives the line alone.
        QTest::newRow("empty") << QByteArray()
                               << "ts/axis_errors_de.ts:1: error: not well-formed XML: Premature "
                                  "end of document; nothing is written\n";
        // The reader does not read what the entity names (rightly) and would
        // drop &x; without a word: an empty translation that counts as done.
        QTest::newRow("entity declared outside the file")
            << QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS [<!ENTITY x "
                          "SYSTEM \"file:///etc/passwd\">]>\n<TS version=\"2.1\" "
                          "language=\"de\">\n<context>\n    <name>axis</name>\n    <message>\n   "
                          "     <source>Drive not ready</source>\n        "
                          "<translation>&x;</translation>\n    </message>\n</context>\n</TS>\n")
            << "ts/axis_errors_de.ts:2:55: error: the DOCTYPE declares the entity 'x' outside the "
               "file, which is not read; write its text instead; nothing is written\n";
        // The position is just behind the tag <b>: 8 spaces, 13 characters of <translation>, the
        // "A" and 3 characters of <b> make column 25.
        QTest::newRow("markup in a translation")
            << QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n<TS "
                          "version=\"2.1\" language=\"de\">\n<context>\n    <name>axis</name>\n "
                          "   <message>\n        <source>Drive not ready</source>\n        "
                          "<translation>A<b>fett</b></translation>\n    </message>\n</context>\n"
                          "</TS>\n")
            << "ts/axis_errors_de.ts:8:25: error: <translation> holds the element <b>; markup in "
               "a text is written as text (&lt;b&gt;), as Qt Linguist writes it; nothing is "
               "written\n";
        // A source is held to the same rule as a translation: with part of its text lost it would
        // no longer match the text of the header.
        QTest::newRow("markup in a source")
            << QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n<TS "
                          "version=\"2.1\" language=\"de\">\n<context>\n    <name>axis</name>\n "
                          "   <message>\n        <source>Drive <i>not</i> ready</source>\n    "
                          "</message>\n</context>\n</TS>\n")
            << "ts/axis_errors_de.ts:7:25: error: <source> holds the element <i>; markup in a "
               "text is written as text (&lt;i&gt;), as Qt Linguist writes it; nothing is "
               "written\n";
    }

    void badTsFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QTemporaryDir work;
        const QDir dir(work.path());
        QVERIFY(dir.mkpath(QStringLiteral("ts")));
        QVERIFY(writeBytes(dir.filePath(QStringLiteral("ts/axis_errors_de.ts")), bytes));
        // The second header has nothing wrong with it, and yet no file may be written for it: the
        // command writes its files together or not at all.
        const Run run = runTool(work.path(), {"ts", "--language", "de", "-o", "ts",
                                              OXERR_EXAMPLES_DIR "/axis_errors.h",
                                              OXERR_EXAMPLES_DIR "/spindle_errors.h"});
        QCOMPARE(run.status, 1);
        QCOMPARE(run.out, QString());
        QCOMPARE(run.err, message + QStringLiteral("oxerr ts: nothing written\n"));
        // The bad file is a translator's work and may be mended by hand, so it has to stay byte
        // for byte as it was.
        QCOMPARE(readBytes(dir.filePath(QStringLiteral("ts/axis_errors_de.ts"))), bytes);
        // Hidden files are listed too, so that a temporary file left behind by the refused run
        // would be found, here and in the folder "ts".
        QCOMPARE(dir.entryList(QDir::Files | QDir::Hidden).size(), 0);
        QCOMPARE(QDir(dir.filePath(QStringLiteral("ts"))).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("axis_errors_de.ts")});
    }

    // What a catalogue's markers make of its .ts files.
    void catalogues_data()
    {
        // The headers are contents and not names: catalogues() writes them as a.h, b.h and so on,
        // which the arguments then refer to. Each entry of messages is the key, the extracomment
        // and the locations, joined by spaces.
        QTest::addColumn<QStringList>("headers");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("err");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("messages");

        const QString drive = QStringLiteral("//**ErrBeginSubModules\n//**Name:Drive\n"
                                             "#define SUB_DRIVE 0x400\n//**ErrEndSubModules\n"
                                             "//**ErrBeginErrorCodes:SUB_DRIVE\n//**Text:Hot\n"
                                             "#define ERR_HOT 0x1\n//**Text:Hot\n"
                                             "#define ERR_HOT_AGAIN 0x2\n//**ErrEndErrorCodes\n");
        QTest::newRow("equal texts: one message, two uses")
            << QStringList{"//**ModuleCode:0x600000\n//**ModuleName:Belt\n//**TextFile:belt\n"
                           "//**TextContext:belt\n" +
                           drive}
            << QStringList{"ts", "-o", "ts", "a.h"} << 0
            << "oxerr ts: ts/belt.ts: 0 finished, 3 unfinished (3 new), 0 vanished\n"
            << QStringList{"belt.ts"}
            << QStringList{"belt|Belt module 0x00600000 ../a.h:2",
                           "belt|Drive sub-module 0x00600400 SUB_DRIVE ../a.h:7",
                           "belt|Hot error 0x00600401 ERR_HOT\nerror 0x00600402 ERR_HOT_AGAIN "
                           "../a.h:11 ../a.h:13"};
        // The one output file holds two contexts, so the modules' texts stay apart even though the
        // headers are separate.
        QTest::newRow("two modules share a TextFile, each its context")
            << QStringList{"//**ModuleCode:0x600000\n//**ModuleName:Belt\n//**TextFile:line\n"
                           "//**TextContext:belt\n",
                           "//**ModuleCode:0x700000\n//**ModuleName:Gripper\n//**TextFile:line\n"
                           "//**TextContext:gripper\n"}
            << QStringList{"ts", "--language", "fr", "-o", "ts", "a.h", "b.h"} << 0
            << "oxerr ts: ts/line_fr.ts: 0 finished, 2 unfinished (2 new), 0 vanished\n"
            << QStringList{"line_fr.ts"}
            << QStringList{"belt|Belt module 0x00600000 ../a.h:2",
                           "gripper|Gripper module 0x00700000 ../b.h:2"};
        // The warning points to the line of the module code, as there is no TextFile line to point
        // to. The status stays 0 and no file is made.
        QTest::newRow("no TextFile: a warning, no file")
            << QStringList{"//**ModuleCode:0x600000\n//**ModuleName:Belt\n//**TextContext:belt\n"}
            << QStringList{"ts", "-o", "ts", "a.h"} << 0
            << "a.h:1: warning: module 0x00600000 (Belt) has no TextFile; its texts go into no "
               "translation file (add //**TextFile:NAME and //**TextContext:NAME)\n"
            << QStringList{} << QStringList{};
        QTest::newRow("no TextFile, no TextContext")
            << QStringList{"//**ModuleName:Belt\n//**ModuleCode:0x600000\n"}
            << QStringList{"ts", "-o", "ts", "a.h"} << 0
            << "a.h:2: warning: module 0x00600000 (Belt) has no TextFile and TextContext; its "
               "texts "
               "go into no translation file (add //**TextFile:NAME and //**TextContext:NAME)\n"
            << QStringList{} << QStringList{};
        const QStringList badNames{"..", "sub/belt", "sub\\\\belt", "be\tlt"};
        const QStringList problems{"it holds '..'", "it holds a path separator",
                                   "it holds a path separator", "it holds a control character"};
        for (int i = 0; i < badNames.size(); ++i) {
            // The row's name keeps the backslash doubled, while the header gets a single one:
            // "sub\\belt" in the list becomes "sub\belt" in the marker.
            const QString name =
                QString(badNames.at(i)).replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
            QTest::newRow(qPrintable(QStringLiteral("TextFile %1").arg(badNames.at(i))))
                << QStringList{"//**ModuleCode:0x600000\n//**ModuleName:Belt\n//**TextFile:" +
                                   name + "\n//**TextContext:belt\n",
                               "//**ModuleCode:0x700000\n//**ModuleName:Gripper\n"
                               "//**TextFile:gripper\n//**TextContext:gripper\n"}
                << QStringList{"ts", "-o", "ts", "a.h", "b.h"} << 1
                << QStringLiteral(
                       "a.h:3: error: TextFile '%1' of module 0x00600000 (Belt) names no "
                       "file of the output folder: %2\noxerr ts: nothing written\n")
                       .arg(name, problems.at(i))
                << QStringList{} << QStringList{};
        }
    }

    void catalogues()
    {
        QFETCH(QStringList, headers);
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, err);
        QFETCH(QStringList, files);
        QFETCH(QStringList, messages);
        QTemporaryDir work;
        const QDir dir(work.path());
        // Names the headers by their place in the row: index 0 becomes a.h and index 1 b.h.
        for (int i = 0; i < headers.size(); ++i)
            QVERIFY(writeBytes(dir.filePath(QString(QChar(u'a' + i)) + QStringLiteral(".h")),
                               headers.at(i).toUtf8()));
        const Run run = runTool(work.path(), arguments);
        QCOMPARE(run.err, err);
        QCOMPARE(run.status, status);
        const QDir ts(dir.filePath(QStringLiteral("ts")));
        // Listed before the loop below, in which lconvertReads() puts a .po file beside each .ts
        // file. The folder need not exist: its listing is then empty, as the rows without files
        // expect.
        QCOMPARE(ts.entryList(QDir::Files | QDir::Hidden, QDir::Name), files);
        QStringList found;
        for (const QString& file : files) {
            QVERIFY(lconvertReads(work.path(), QStringLiteral("ts/") + file));
            const QMap<QString, Message> read = messagesOf(ts.filePath(file));
            // The map is sorted by its key, so a row has to list its messages in the order of
            // context and then source, whatever their order in the file.
            for (auto it = read.constBegin(); it != read.constEnd(); ++it) {
                QString line = it.key() + QLatin1Char(' ') + it->extraComment;
                for (const QString& location : it->locations)
                    line += QLatin1Char(' ') + location;
                found << line;
            }
        }
        QCOMPARE(found, messages);
    }
};

// The tests start other programs and need no window, so a plain core application will do and the
// test runs without a display.
QTEST_GUILESS_MAIN(ToolTranslationsTest)
#include "tst_tooltranslations.moc"
