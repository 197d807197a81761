/*
 * Runs the diff command of the tool as a separate process on pairs of catalogues and compares its
 * standard output, its error output and its exit status with stored expectations. A row of
 * diff_data() describes two catalogues as header texts; diff() has writeCatalogue() write the pair
 * as headers, as compiled files and as an installation, starts the tool on each form through
 * runDiff(), checks the first run against the row and the later runs against the first.
 * unreadable() writes raw files instead and expects a refusal, and moduleMoveJson() looks at the
 * JSON of a changed module code. The expected messages hold line numbers, header names and codes
 * that follow from the header texts at the top, so an edit of those texts changes many rows.
 */
#include "header/oxerrparseraccess.h"
#include "oxerrtestfiles.h"
#include "oxerrtestprocess.h"

#include <oxerr/oxerrheaderfileparser.h>

#include <QtCore/QDir>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <utility>

namespace {

// A file to be written: for diff() a header of a catalogue, for unreadable() a file of whatever
// name and content the row needs, compiled names included.
struct Header
{
    // A path relative to the directory of the side, or to the temporary directory in unreadable(),
    // where it starts with "old/" or "new/". For a catalogue its stem matters too: "axis.h" is
    // what the reports call header axis.
    QString name;
    QString text;
};

// One side of a comparison, written as headers. A header cannot give an
// empty text; the entries named in emptied lose theirs once compiled.
struct Catalogue
{
    // The order counts where two headers give the same module code: the first gets the file name
    // that compile would choose, the second is put elsewhere by writeCatalogue().
    QList<Header> headers;
    // Symbols, looked up in all sub-modules of all headers. A catalogue that uses this list or the
    // next one cannot be written as headers, and diff() then skips that form.
    QStringList emptied;
    /// Entries that record their whole code (module, sub-module and key)
    /// instead of the key they are filed under, as a compiled file may.
    QStringList recoded;
};

// The line numbers in the expected messages refer to this header.
const char AxisHeader[] = "//**ModuleCode:0x300000\n"               // 1
                          "//**ModuleName:Axis control\n"           // 2
                          "//**ErrBeginSubModules\n"                // 3
                          "//**Name:Drive interface\n"              // 4
                          "#define AXIS_SUB_DRIVE 0x400\n"          // 5
                          "//**Name:Limit switches\n"               // 6
                          "#define AXIS_SUB_LIMITS 0x800\n"         // 7
                          "//**ErrEndSubModules\n"                  // 8
                          "//**ErrBeginGlobalErrorCodes\n"          // 9
                          "//**Text:Axis module not initialised\n"  // 10
                          "#define AXIS_ERR_NOT_INITIALISED 0x1\n"  // 11
                          "//**ErrEndErrorCodes\n"                  // 12
                          "//**ErrBeginErrorCodes:AXIS_SUB_DRIVE\n" // 13
                          "//**Text:Drive not ready\n"              // 14
                          "#define AXIS_ERR_DRIVE_NOT_READY 0x1\n"  // 15
                          "//**Text:Drive overtemperature\n"        // 16
                          "#define AXIS_ERR_DRIVE_HOT 0x2\n"        // 17
                          "//**ErrEndErrorCodes\n";                 // 18

const char SpindleHeader[] = "//**ModuleCode:0x400000\n"
                             "//**ModuleName:Spindle control\n"
                             "//**ErrBeginGlobalErrorCodes\n"
                             "//**Text:Spindle not configured\n"
                             "#define SPINDLE_ERR_NOT_CONFIGURED 0x1\n" // 5
                             "//**ErrEndErrorCodes\n";

// Stands only on the new side of the "modules" rows, where it is the added module; its code is
// 0x05000000 | 0x1 = 0x05000001.
const char PlcHeader[] = "//**ModuleCode:0x5000000\n"
                         "//**ModuleName:PLC communication\n"
                         "//**ErrBeginGlobalErrorCodes\n"
                         "//**Text:PLC not reachable\n"
                         "#define PLC_ERR_NOT_REACHABLE 0x1\n" // 5
                         "//**ErrEndErrorCodes\n";

// Codes 0x81820001 to 0x81820020 are filed under the whole code in
// sub-module 0x20000 of module 0x01800000.
const char FieldbusHeader[] = "//**ModuleCode:0x01800000\n"
                              "//**ModuleName:Fieldbus\n"
                              "//**ErrBeginSubModules\n"
                              "//**Name:Telegrams\n"
                              "#define BUS_SUB_TELEGRAMS 0x00020000\n"
                              "//**ErrEndSubModules\n"
                              "//**ErrBeginGlobalErrorCodes\n"
                              "//**Text:Fieldbus not started\n"
                              "#define BUS_ERR_NOT_STARTED 0x80000001\n"
                              "//**ErrEndErrorCodes\n"
                              "//**ErrBeginErrorCodes:BUS_SUB_TELEGRAMS\n"
                              "//**Text:Telegram lost\n"
                              "#define BUS_ERR_TELEGRAM_LOST 0x81820001\n"
                              "//**ErrEndErrorCodes\n";

// The sub-modules and codes of the axis header changed every way at once.
const char AxisReworked[] = "//**ModuleCode:0x300000\n"
                            "//**ModuleName:Axis control\n"
                            "//**ErrBeginSubModules\n"
                            "//**Name:Drive\n"
                            "#define AXIS_SUB_DRV 0x400\n"
                            "//**Name:Brakes\n"
                            "#define AXIS_SUB_BRAKES 0xC00\n"
                            "//**ErrEndSubModules\n"
                            "//**ErrBeginGlobalErrorCodes\n"
                            "//**Text:Axis module not initialised\n"
                            "#define AXIS_ERR_NOT_INITIALISED 0x1\n"
                            "//**ErrEndErrorCodes\n"
                            "//**ErrBeginErrorCodes:AXIS_SUB_DRV\n"
                            "//**Text:Drive too hot\n"
                            "#define AXIS_ERR_DRIVE_TEMP 0x2\n" // 15
                            "//**Text:Drive stalled\n"
                            "#define AXIS_ERR_DRIVE_STALL 0x3\n" // 17
                            "//**ErrEndErrorCodes\n"
                            "//**ErrBeginErrorCodes:AXIS_SUB_BRAKES\n"
                            "//**Text:Brake open\n"
                            "#define AXIS_ERR_BRAKE_OPEN 0x1\n" // 21
                            "//**ErrEndErrorCodes\n";

// The axis header with each text replaced; every one must apply.
QString axisEdited(std::initializer_list<std::pair<const char*, const char*>> edits)
{
    // The edits apply one after the other, each to the result of those before it. An edit that
    // adds or removes lines moves the lines below it, and with them the line numbers that a
    // message about the new side gives.
    QString text = QLatin1String(AxisHeader);
    for (const auto& edit : edits) {
        // An edit that matches nothing would leave both sides equal. Rows such as "module renamed,
        // compatible" expect no output and status 0, which equal sides give as well, so they would
        // pass without testing anything; qFatal() ends the program instead.
        if (!text.contains(QLatin1String(edit.first)))
            qFatal("the edit of '%s' does not apply to the axis header", edit.first);
        // Replaces all occurrences, so an edit needs enough context to hit only what it means:
        // "HOT 0x2\n" finds one define, while a bare "0x1" would change two.
        text.replace(QLatin1String(edit.first), QLatin1String(edit.second));
    }
    return text;
}

// Builds a side from headers; the recorded codes stay as compiled, and recoded() adds that
// variation to a finished catalogue.
Catalogue headers(const QList<Header>& list, const QStringList& emptied = {})
{
    return Catalogue{list, emptied, {}};
}

// Works on a copy, so the caller's catalogue stays as it was. The row "recorded code only" relies
// on this: it compares axis with the recoded copy of axis.
Catalogue recoded(Catalogue catalogue, const QStringList& symbols)
{
    catalogue.recoded = symbols;
    return catalogue;
}

// The stem of the name is part of the expected reports ("header axis"), and a changed stem with
// the same text is a module that moved, as in the "module moved" rows.
const Header Axis{"axis.h", AxisHeader};
const Header Spindle{"spindle.h", SpindleHeader};

// A block of error codes for the limit switches, after the last line (19).
const char LimitBlockOpen[] = "//**ErrBeginErrorCodes:AXIS_SUB_LIMITS\n"
                              "//**Text:Limit switch open\n"
                              "#define AXIS_ERR_LIMIT_OPEN 0x1\n" // 21
                              "//**ErrEndErrorCodes\n";
// Uses the symbol of the global entry with another text. Code 0x00300801 then gets an entry of its
// own without a new meaning, which the report lists but does not mark as incompatible.
const char LimitBlockSameSymbol[] = "//**ErrBeginErrorCodes:AXIS_SUB_LIMITS\n"
                                    "//**Text:Limit switches not initialised\n"
                                    "#define AXIS_ERR_NOT_INITIALISED 0x1\n"
                                    "//**ErrEndErrorCodes\n";

// The values index KindNames, so both lists must keep the same order. Headers come first in the
// loop of diff() because only they carry the line numbers that most rows expect.
enum Kind
{
    Headers,
    Compiled,
    Installation
};

// Serves as the name of the directory of a form below the temporary directory and as the "as ..."
// label in failure messages.
const char* const KindNames[] = {"headers", "compiled", "installation"};

using Run = OxErrTest::ProcessRun;

// The file and the directories it lies in.
bool writeFileAndPath(const QString& path, const QByteArray& bytes)
{
    // mkpath() also succeeds when the directory is there already, so several files can go into one
    // directory. Nothing is written when it cannot be made.
    return QDir().mkpath(QFileInfo(path).path()) && OxErrTest::writeFile(path, bytes);
}

// Writes the catalogue below directory as headers, as compiled files named as
// compile names them, or as an installation whose "base" holds the first file
// of a module and "appl" the second. In a directory of compiled files a
// second file of one module is named after its header, in a name that sorts
// before the file that the database reads.
QString writeCatalogue(const Catalogue& catalogue, Kind kind, const QString& directory,
                       const QString& sources)
{
    // Made before the loop, so that a catalogue without headers still gives an existing directory.
    // The row "nothing before" needs that: a missing directory is an error with status 2, not an
    // empty side.
    QDir().mkpath(kind == Installation ? directory + "/base" : directory);
    for (const Header& header : catalogue.headers) {
        // The text goes out unchanged and sources is not used. The lists emptied and recoded have
        // no effect in this form.
        if (kind == Headers) {
            if (!writeFileAndPath(directory + '/' + header.name, header.text.toUtf8()))
                return "cannot write " + header.name;
            continue;
        }
        // The source of a compiled file lies outside directory, since the tool refuses a directory
        // that holds both *.h and *.err files.
        const QString source = sources + '/' + header.name;
        if (!writeFileAndPath(source, header.text.toUtf8()))
            return "cannot write " + source;
        // A converter for each header, so that nothing of one module is carried into the next.
        OxErrHeaderFileParser converter;
        // No other call gets the path of the source, so it is this one that makes the converter
        // read the header. It has to come before the module is taken and edited below.
        const QString name = converter.outputFileBaseName(source);
        // A reference into the converter, not a copy: the changes made in the loops are what
        // saveBinaryFile() writes afterwards.
        OxErrModule& module = OxErrParserAccess::module(converter);
        for (OxErrSubModule& sub : module.subModules) {
            for (OxErrSymbolText& entry : sub.errorCodes) {
                // Matches by symbol alone, so a symbol that occurs in two sub-modules loses both
                // texts, and one that no entry has changes nothing.
                if (catalogue.emptied.contains(entry.symbol))
                    entry.text = "";
                // Adds the upper parts to the recorded code: for AXIS_ERR_DRIVE_HOT, 0x2 |
                // 0x00300000 | 0x400 gives 0x00300402. With | instead of + a code that holds these
                // bits already stays the same. Only the recorded code changes, not the key that
                // the entry is filed under.
                if (catalogue.recoded.contains(entry.symbol))
                    entry.code |= module.moduleCode | sub.code;
            }
        }
        QString path = (kind == Installation ? directory + "/base/" : directory + '/') + name;
        // The name comes from the module code, so a second header of the module meets the file of
        // the first. For axis.h and axis_copy.h the first is 0x00300000.err; the second becomes
        // appl/0x00300000.err in an installation and 0_axis_copy.err among compiled files, where
        // '_' sorts before the 'x' of "0x". In an installation a third header of the same module
        // would get the path of the second, so use two at most.
        if (QFileInfo::exists(path + ".err"))
            path = kind == Installation ? directory + "/appl/" + name
                                        : directory + "/0_" + module.headerBaseName;
        // "appl" comes into being here, with the first file that needs it; an installation without
        // a doubled module has only "base".
        QDir().mkpath(QFileInfo(path).path());
        QString message;
        if (!converter.saveBinaryFile(path + ".err", message))
            return message;
    }
    // An empty string means that all headers were written. Anything else is the reason, which the
    // callers check first and show, so that a failed preparation is not taken for a fault of the
    // tool.
    return QString();
}

// Runs in workDir and is given relative paths, so the messages name "old/axis.h" and not the
// changing path of the temporary directory. That is what lets the rows hold whole messages.
Run runDiff(const QString& workDir, const QStringList& arguments)
{
    return OxErrTest::runProgram(QStringLiteral(OXERR_TOOL_PATH), QStringList{"diff"} + arguments,
                                 workDir);
}

// The kinds of input name other files and know header lines or not; what
// they report must agree otherwise.
QJsonValue withoutLocations(const QJsonValue& value)
{
    // The items keep their order, so two reports that list the same modules or codes in another
    // order still differ.
    if (value.isArray()) {
        QJsonArray result;
        for (const QJsonValue& item : value.toArray())
            result.append(withoutLocations(item));
        return result;
    }
    if (value.isObject()) {
        QJsonObject result;
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            // Leaves the two keys out at any depth, as the recursion comes through here for nested
            // objects too. {"code": "0x00300402", "file": "new/axis.h", "line": 15} becomes
            // {"code": "0x00300402"}, and a null line goes in the same way as a number.
            if (it.key() != QLatin1String("file") && it.key() != QLatin1String("line"))
                result.insert(it.key(), withoutLocations(it.value()));
        }
        return result;
    }
    // Strings, numbers, booleans and null end the recursion unchanged.
    return value;
}

// Comparing parsed values makes white space and the order of keys irrelevant, so the rows can lay
// out their JSON freely. Output that is not a JSON object is kept as a string: it cannot equal an
// expected object, and two different broken outputs do not pass as equal.
QJsonValue parsedJson(const QString& text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    return document.isObject() ? QJsonValue(document.object()) : QJsonValue(text);
}

// --check-compat ends with "oxerr diff: N incompatible and M compatible
// changes", N the number of errors reported. The rows that state the line
// keep it; the others are compared without it.
QString withoutCompatSummary(const QString& err, const QString& expected,
                             const QStringList& options)
{
    // Without --check-compat there is no such line to expect. When the row spells the line out,
    // the output stays whole, so that both counts in it are compared.
    if (!options.contains(QStringLiteral("--check-compat")) ||
        expected.contains(QLatin1String("oxerr diff: ")))
        return err;
    // The summary stands last, so the search runs from the end.
    const int start = err.lastIndexOf(QLatin1String("oxerr diff: "));
    // A problem is returned as text in place of the output. It equals no expected value, so the
    // comparison in diff() fails and shows it, even in the rows that expect no findings at all.
    if (start < 0)
        return QStringLiteral("no summary line in: ") + err;
    // Counts the findings above the summary. For the three of reworkedErrors the summary must
    // begin "oxerr diff: 3 incompatible and "; for a compatible change it must begin with 0.
    const int errors = err.left(start).count(QLatin1String(": error: "));
    const QString summary = err.mid(start);
    // The second test takes "change" as well as "changes". The space before "compatible" keeps it
    // from matching inside "incompatible". The number of compatible changes is not checked here,
    // only in rows that state the line.
    if (!summary.startsWith(QStringLiteral("oxerr diff: %1 incompatible and ").arg(errors)) ||
        !summary.contains(QLatin1String(" compatible change")))
        return QStringLiteral("wrong summary line in: ") + err;
    return err.left(start);
}

// Reduces "old/axis.h:17: error: code ..." to ": error: code ...", so that findings from headers
// and from compiled files can be compared. In a line without ": error: " indexOf() gives -1 and
// mid(-1) returns the whole line; the summary line with its two counts is therefore compared in
// full.
QStringList errorTexts(const QString& err)
{
    QStringList result;
    for (const QString& line : err.split('\n', Qt::SkipEmptyParts))
        result << line.mid(line.indexOf(": error: "));
    return result;
}

} // namespace

// Lets the type travel through QTest::addColumn(), the rows and QFETCH as a QVariant. The macro
// has to stand at global scope, hence after the unnamed namespace, and before the first use of the
// type as a column.
Q_DECLARE_METATYPE(Catalogue)
Q_DECLARE_METATYPE(QList<Header>)

class TestOxErrToolDiff : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls a slot that ends in _data before the test of the same name and then runs that
    // test once for each row.
    void diff_data();
    void diff();
    void unreadable_data();
    void unreadable();
    // Has no _data slot and so runs once.
    void moduleMoveJson();
};

// In these rows --check-compat alone leaves standard output empty and puts the findings on the
// error output, while --json keeps its report beside them. Status 0 means nothing to report and 1
// a difference; under --check-compat only incompatible differences count.
void TestOxErrToolDiff::diff_data()
{
    QTest::addColumn<Catalogue>("before");
    QTest::addColumn<Catalogue>("after");
    QTest::addColumn<QStringList>("options");
    // Compared as exact text, or as a parsed value when the options hold --json.
    QTest::addColumn<QString>("out");
    // Written without the summary line of --check-compat, except in a row that wants to fix both
    // counts.
    QTest::addColumn<QString>("err");
    QTest::addColumn<int>("status");

    // No option at all, which selects the plain report.
    const QStringList text;
    const QStringList compat{"--check-compat"};
    const QStringList json{"--json"};
    const QStringList jsonCompat{"--json", "--check-compat"};
    // The unchanged axis module, which is the old side of most rows.
    const Catalogue axis = headers({Axis});
    // The first line of the report for a changed module. The code appears with eight hexadecimal
    // digits, whatever the header wrote: 0x300000 becomes 0x00300000.
    const QString axisChanged = "module 0x00300000 \"Axis control\": changed\n";

    QTest::newRow("identical") << axis << axis << text << ""
                               << "" << 0;
    QTest::newRow("identical, compatible") << axis << axis << compat << ""
                                           << "" << 0;
    QTest::newRow("identical in JSON")
        << axis << axis << json << R"({"incompatible": 0, "modules": []})"
        << "" << 0;
    // An empty directory is a valid side, and what the other side adds to it is compatible.
    QTest::newRow("nothing before") << headers({}) << headers({Spindle}) << compat << ""
                                    << "" << 0;

    // Modules.
    const QString spindleAdded =
        "module 0x00400000 \"Spindle control\": added (header spindle)\n"
        "  sub-module 0x00000000 added GLOBAL_SUBMODULE \"global_SubModule\"\n"
        "  code 0x00400001 added SPINDLE_ERR_NOT_CONFIGURED \"Spindle not configured\"\n";
    QTest::newRow("module added") << axis << headers({Axis, Spindle}) << text << spindleAdded << ""
                                  << 1;
    QTest::newRow("module added, compatible") << axis << headers({Axis, Spindle}) << compat << ""
                                              << "" << 0;
    // The mark stands at the lost code, not at the module: a module is removed incompatibly only
    // because its codes go with it.
    QTest::newRow("module removed")
        << headers({Axis, Spindle}) << axis << text
        << "module 0x00400000 \"Spindle control\": removed (header spindle)\n"
           "  sub-module 0x00000000 removed GLOBAL_SUBMODULE \"global_SubModule\"\n"
           "  code 0x00400001 removed SPINDLE_ERR_NOT_CONFIGURED \"Spindle not configured\" "
           "(incompatible)\n"
        << "" << 1;
    QTest::newRow("module removed, incompatible")
        << headers({Axis, Spindle}) << axis << compat << ""
        << "old/spindle.h:5: error: code 0x00400001 (SPINDLE_ERR_NOT_CONFIGURED) is removed; "
           "logs and manuals that hold it find no text for it (keep its define)\n"
        << 1;
    // Only the name of the module differs, and no code depends on that, so --check-compat accepts
    // it.
    const Catalogue renamed =
        headers({{"axis.h", axisEdited({{"Name:Axis control", "Name:Axis drive"}})}});
    QTest::newRow("module renamed") << axis << renamed << text
                                    << "module 0x00300000 \"Axis drive\": changed\n"
                                       "  name \"Axis control\" -> \"Axis drive\"\n"
                                    << "" << 1;
    QTest::newRow("module renamed, compatible") << axis << renamed << compat << ""
                                                << "" << 0;
    // The same text under another file name. As compiled files both sides are called
    // 0x00300000.err, so the name of the header must then come from the content of the file for
    // the reports to agree.
    const Catalogue moved = headers({{"drive.h", AxisHeader}});
    QTest::newRow("module moved") << axis << moved << text
                                  << axisChanged +
                                         "  moved from header axis to drive (incompatible)\n"
                                  << "" << 1;
    QTest::newRow("module moved, incompatible")
        << axis << moved << compat << ""
        << "new/drive.h:1: error: module code 0x00300000 (Axis control) is given by header "
           "drive now, by axis before; a module code belongs to one component\n"
        << 1;
    // Two headers with one module code. The unchanged axis.h stands first, so its compiled file
    // gets the regular name and the copy takes the fallback path in writeCatalogue().
    const Catalogue claimed = headers({Axis, {"axis_copy.h", AxisHeader}});
    // The header keeps its name while its module code changes. That is how the tool can connect a
    // removed module with an added one instead of reporting two unrelated modules.
    const Catalogue renumbered =
        headers({{"axis.h", axisEdited({{"ModuleCode:0x300000", "ModuleCode:0x500000"}})}});
    QTest::newRow("module code changed")
        << axis << renumbered << text
        << QString("module 0x00300000 \"Axis control\": removed (header axis)\n"
                   "  its header gives module code 0x00500000 now; its codes moved with it "
                   "(incompatible)\n"
                   "\n"
                   "module 0x00500000 \"Axis control\": added (header axis)\n"
                   "  its header gave module code 0x00300000 before (incompatible)\n")
        << "" << 1;
    // Its three codes 0x00300001, 0x00300401 and 0x00300402 all change, but make one finding. The
    // summary is written out here, so withoutCompatSummary() leaves the output whole and the count
    // of 1 is compared exactly.
    QTest::newRow("module code changed, incompatible: one finding for its codes")
        << axis << renumbered << compat << ""
        << "new/axis.h:1: error: module of header axis moved from 0x00300000 to 0x00500000: its "
           "3 codes change; logs and manuals that hold the old codes find no text for them (keep "
           "the module code)\n"
           "oxerr diff: 1 incompatible and 0 compatible changes\n"
        << 1;
    QTest::newRow("module claimed twice")
        << axis << claimed << text
        << axisChanged + "  claimed by headers axis, axis_copy (before: axis) (incompatible)\n"
        << "" << 1;
    // The finding names the header that claims the code in addition, not the one that held it
    // before.
    QTest::newRow("module claimed twice, incompatible")
        << axis << claimed << compat << ""
        << "new/axis_copy.h:1: error: module code 0x00300000 (Axis control) is claimed by "
           "header axis_copy too (axis, axis_copy claim it); a module code belongs to one "
           "component\n"
        << 1;
    // The reverse of the row before: going from two claims back to one is compatible.
    QTest::newRow("second claim withdrawn") << claimed << axis << compat << ""
                                            << "" << 0;

    // Sub-modules.
    QTest::newRow("sub-module added")
        << axis
        << headers({{"axis.h", axisEdited({{"0x800\n", "0x800\n//**Name:Brakes\n#define "
                                                       "AXIS_SUB_BRAKES 0xC00\n"}})}})
        << text << axisChanged + "  sub-module 0x00000C00 added AXIS_SUB_BRAKES \"Brakes\"\n"
        << "" << 1;
    // The limit switches have no block of error codes, so no entry is lost with the sub-module and
    // --check-compat has nothing to report.
    const Catalogue limitsRemoved =
        headers({{"axis.h",
                  axisEdited({{"//**Name:Limit switches\n#define AXIS_SUB_LIMITS 0x800\n", ""}})}});
    QTest::newRow("sub-module removed")
        << axis << limitsRemoved << text
        << axisChanged + "  sub-module 0x00000800 removed AXIS_SUB_LIMITS \"Limit switches\"\n"
        << "" << 1;
    QTest::newRow("sub-module removed, compatible") << axis << limitsRemoved << compat << ""
                                                    << "" << 0;
    QTest::newRow("sub-module renamed")
        << axis << headers({{"axis.h", axisEdited({{"Limit switches", "End switches"}})}}) << text
        << axisChanged + "  sub-module 0x00000800 name \"Limit switches\" -> \"End switches\"\n"
        << "" << 1;
    // The symbol stands only in its own define here. For a sub-module with a block of codes the
    // line that opens the block would have to change too, which the replacement of all occurrences
    // takes care of.
    const Catalogue resymboled =
        headers({{"axis.h", axisEdited({{"AXIS_SUB_LIMITS", "AXIS_SUB_ENDS"}})}});
    QTest::newRow("sub-module re-symboled")
        << axis << resymboled << text
        << axisChanged + "  sub-module 0x00000800 symbol AXIS_SUB_LIMITS -> AXIS_SUB_ENDS\n"
        << "" << 1;
    QTest::newRow("sub-module re-symboled, compatible") << axis << resymboled << compat << ""
                                                        << "" << 0;

    // Codes.
    const Catalogue codeAdded =
        headers({{"axis.h", axisEdited({{"HOT 0x2\n", "HOT 0x2\n//**Text:Drive "
                                                      "stalled\n#define "
                                                      "AXIS_ERR_DRIVE_STALL 0x3\n"}})}});
    // The new code is 0x00300000 | 0x400 | 0x3 = 0x00300403.
    QTest::newRow("code added")
        << axis << codeAdded << text
        << axisChanged + "  code 0x00300403 added AXIS_ERR_DRIVE_STALL \"Drive stalled\"\n"
        << "" << 1;
    QTest::newRow("code added, compatible") << axis << codeAdded << compat << ""
                                            << "" << 0;
    // Takes away key 0x2, for which the global sub-module has no entry, so nothing answers code
    // 0x00300402 any more. Compare handedBack, where key 0x1 falls back to a global entry.
    const Catalogue codeRemoved = headers(
        {{"axis.h",
          axisEdited({{"//**Text:Drive overtemperature\n#define AXIS_ERR_DRIVE_HOT 0x2\n", ""}})}});
    QTest::newRow("code removed")
        << axis << codeRemoved << text
        << axisChanged + "  code 0x00300402 removed AXIS_ERR_DRIVE_HOT \"Drive overtemperature\" "
                         "(incompatible)\n"
        << "" << 1;
    QTest::newRow("code removed, incompatible")
        << axis << codeRemoved << compat << ""
        << "old/axis.h:17: error: code 0x00300402 (AXIS_ERR_DRIVE_HOT) is removed; logs and "
           "manuals that hold it find no text for it (keep its define)\n"
        << 1;
    const Catalogue symbolChanged =
        headers({{"axis.h", axisEdited({{"AXIS_ERR_DRIVE_HOT", "AXIS_ERR_DRIVE_TEMP"}})}});
    QTest::newRow("symbol changed")
        << axis << symbolChanged << text
        << axisChanged +
               "  code 0x00300402 symbol AXIS_ERR_DRIVE_HOT -> AXIS_ERR_DRIVE_TEMP (incompatible)\n"
        << "" << 1;
    // The code exists on both sides, so the finding points to the new one, where the symbol was
    // changed.
    QTest::newRow("symbol changed, incompatible")
        << axis << symbolChanged << compat << ""
        << "new/axis.h:17: error: code 0x00300402 changes its symbol from AXIS_ERR_DRIVE_HOT to "
           "AXIS_ERR_DRIVE_TEMP; a new meaning needs a new code\n"
        << 1;
    // The symbol stays, so the code keeps its meaning; a text may be reworded without an error.
    const Catalogue textChanged =
        headers({{"axis.h", axisEdited({{"Drive overtemperature", "Drive too hot"}})}});
    QTest::newRow("text changed")
        << axis << textChanged << text
        << axisChanged + "  code 0x00300402 text \"Drive overtemperature\" -> \"Drive too hot\"\n"
        << "" << 1;
    QTest::newRow("text changed, compatible") << axis << textChanged << compat << ""
                                              << "" << 0;
    // This side cannot be written as headers, so the rows that use it start with the compiled
    // form, and that run is the one compared with the expected report.
    const Catalogue emptied = headers({Axis}, {"AXIS_ERR_DRIVE_HOT"});
    QTest::newRow("text emptied")
        << axis << emptied << text
        << axisChanged + "  code 0x00300402 text emptied (was \"Drive overtemperature\")\n"
        << "" << 1;
    QTest::newRow("text emptied, compatible") << axis << emptied << compat << ""
                                              << "" << 0;
    // Names the compiled file and a null line, because the compiled form is the reference here.
    // The emptied text is a change of its own, "textEmptied", and not "text".
    QTest::newRow("text emptied in JSON")
        << axis << emptied << json
        << R"({"incompatible": 0, "modules": [{"change": "changed", "changes": [],
              "codes": [{"change": "changed", "changes": ["textEmptied"], "code": "0x00300402",
                         "file": "new/0x00300000.err", "line": null, "incompatible": false,
                         "old": {"fromGlobalSubModule": false, "symbol": "AXIS_ERR_DRIVE_HOT",
                                 "text": "Drive overtemperature"},
                         "new": {"fromGlobalSubModule": false, "symbol": "AXIS_ERR_DRIVE_HOT",
                                 "text": ""}}],
              "incompatible": false, "moduleCode": "0x00300000",
              "oldHeaders": ["axis"], "newHeaders": ["axis"],
              "oldName": "Axis control", "newName": "Axis control", "subModules": []}]})"
        << "" << 1;

    // Entries that record another code than their key: the database looks
    // them up by the key, and so does the comparison.
    const Catalogue hotRecoded = recoded(axis, {"AXIS_ERR_DRIVE_HOT"});
    // Both sides now record 0x00300402 in the entry instead of 0x2, so the rows below must give
    // the same reports as those for plain entries.
    const Catalogue symbolChangedRecoded = recoded(symbolChanged, {"AXIS_ERR_DRIVE_TEMP"});
    QTest::newRow("recorded code: symbol changed")
        << hotRecoded << symbolChangedRecoded << text
        << axisChanged +
               "  code 0x00300402 symbol AXIS_ERR_DRIVE_HOT -> AXIS_ERR_DRIVE_TEMP (incompatible)\n"
        << "" << 1;
    // The location has no line number, since a compiled file is read here and not a header.
    QTest::newRow("recorded code: symbol changed, incompatible")
        << hotRecoded << symbolChangedRecoded << compat << ""
        << "new/0x00300000.err: error: code 0x00300402 changes its symbol from "
           "AXIS_ERR_DRIVE_HOT to AXIS_ERR_DRIVE_TEMP; a new meaning needs a new code\n"
        << 1;
    QTest::newRow("recorded code: text changed")
        << hotRecoded << recoded(textChanged, {"AXIS_ERR_DRIVE_HOT"}) << text
        << axisChanged + "  code 0x00300402 text \"Drive overtemperature\" -> \"Drive too hot\"\n"
        << "" << 1;
    // One side records 0x2 and the other 0x00300402 for the same entry. With the same key, symbol
    // and text this is no difference.
    QTest::newRow("recorded code only") << axis << hotRecoded << text << ""
                                        << "" << 0;

    // The global sub-module: an entry that takes a code over, or hands it back.
    const Catalogue takesOver = headers({{"axis.h", QString(AxisHeader) + LimitBlockOpen}});
    // Code 0x00300801 is key 0x1 in sub-module 0x800. Before, that sub-module had no entry for it
    // and the global entry with key 0x1 answered; the appended block now gives it an entry with
    // another symbol, so the same number means something else.
    QTest::newRow("entry hides a global one")
        << axis << takesOver << text
        << axisChanged + "  code 0x00300801 now its own AXIS_ERR_LIMIT_OPEN \"Limit switch "
                         "open\", before the global AXIS_ERR_NOT_INITIALISED \"Axis module not "
                         "initialised\" (incompatible)\n"
        << "" << 1;
    QTest::newRow("entry hides a global one, incompatible")
        << axis << takesOver << compat << ""
        << "new/axis.h:21: error: code 0x00300801 (AXIS_ERR_LIMIT_OPEN) hides the global entry "
           "AXIS_ERR_NOT_INITIALISED that answered it before; a new meaning needs a new code\n"
        << 1;
    // The code gets an entry of its own as in takesOver, but with the symbol that answered it
    // before. The report shows the change and --check-compat lets it pass.
    const Catalogue sameMeaning = headers({{"axis.h", QString(AxisHeader) + LimitBlockSameSymbol}});
    QTest::newRow("entry hides a global one of the same symbol")
        << axis << sameMeaning << text
        << axisChanged + "  code 0x00300801 now its own AXIS_ERR_NOT_INITIALISED \"Limit "
                         "switches not initialised\", before the global AXIS_ERR_NOT_INITIALISED "
                         "\"Axis module not initialised\"\n"
        << "" << 1;
    QTest::newRow("entry hides a global one of the same symbol, compatible")
        << axis << sameMeaning << compat << ""
        << "" << 0;
    // Takes away key 0x1 of the drive. The global sub-module has an entry with that key, so code
    // 0x00300401 is still answered, but as AXIS_ERR_NOT_INITIALISED.
    const Catalogue handedBack = headers(
        {{"axis.h",
          axisEdited({{"//**Text:Drive not ready\n#define AXIS_ERR_DRIVE_NOT_READY 0x1\n", ""}})}});
    QTest::newRow("global entry answers instead")
        << axis << handedBack << text
        << axisChanged + "  code 0x00300401 now the global AXIS_ERR_NOT_INITIALISED \"Axis "
                         "module not initialised\", before its own AXIS_ERR_DRIVE_NOT_READY "
                         "\"Drive not ready\" (incompatible)\n"
        << "" << 1;
    QTest::newRow("global entry answers instead, incompatible")
        << axis << handedBack << compat << ""
        << "old/axis.h:15: error: code 0x00300401 (AXIS_ERR_DRIVE_NOT_READY) is removed; the "
           "global sub-module answers it now as AXIS_ERR_NOT_INITIALISED (keep its define)\n"
        << 1;

    // The fallback must also work for keys that hold the whole code: 0x80000001 | 0x01800000 |
    // 0x00020000 is 0x81820001, so the global entry answers the code once the telegram entry is
    // gone. The replacement leaves the block itself in place, empty.
    QTest::newRow("whole-code entry handed to the global sub-module")
        << headers({{"bus.h", FieldbusHeader}})
        << headers({{"bus.h", QString(FieldbusHeader)
                                  .replace("//**Text:Telegram lost\n#define BUS_ERR_TELEGRAM_LOST "
                                           "0x81820001\n",
                                           "")}})
        << text
        << "module 0x01800000 \"Fieldbus\": changed\n"
           "  code 0x81820001 now the global BUS_ERR_NOT_STARTED \"Fieldbus not started\", "
           "before its own BUS_ERR_TELEGRAM_LOST \"Telegram lost\" (incompatible)\n"
        << "" << 1;

    // Everything at once, in both forms.
    const Catalogue reworked = headers({{"axis.h", AxisReworked}});
    // The three incompatible changes are the codes 0x00300401, 0x00300402 and 0x00300C01. The
    // module's own flag stays false, since it covers changes of the module itself and not those of
    // its codes. For 0x00300C01 the global entry counts as the old answer although the old side
    // has no sub-module 0xC00.
    const QString reworkedJson =
        R"({"incompatible": 3, "modules": [{"change": "changed", "changes": [],
            "moduleCode": "0x00300000", "oldName": "Axis control", "newName": "Axis control",
            "oldHeaders": ["axis"], "newHeaders": ["axis"], "incompatible": false,
            "subModules": [
              {"key": "0x00000400", "change": "changed", "changes": ["name", "symbol"],
               "oldName": "Drive interface", "newName": "Drive",
               "oldSymbol": "AXIS_SUB_DRIVE", "newSymbol": "AXIS_SUB_DRV"},
              {"key": "0x00000800", "change": "removed", "changes": [],
               "oldName": "Limit switches", "newName": null,
               "oldSymbol": "AXIS_SUB_LIMITS", "newSymbol": null},
              {"key": "0x00000C00", "change": "added", "changes": [],
               "oldName": null, "newName": "Brakes", "oldSymbol": null,
               "newSymbol": "AXIS_SUB_BRAKES"}],
            "codes": [
              {"code": "0x00300401", "change": "fromGlobal", "changes": ["symbol", "text"],
               "old": {"fromGlobalSubModule": false, "symbol": "AXIS_ERR_DRIVE_NOT_READY",
                       "text": "Drive not ready"},
               "new": {"fromGlobalSubModule": true, "symbol": "AXIS_ERR_NOT_INITIALISED",
                       "text": "Axis module not initialised"},
               "incompatible": true, "file": "old/axis.h", "line": 15},
              {"code": "0x00300402", "change": "changed", "changes": ["symbol", "text"],
               "old": {"fromGlobalSubModule": false, "symbol": "AXIS_ERR_DRIVE_HOT",
                       "text": "Drive overtemperature"},
               "new": {"fromGlobalSubModule": false, "symbol": "AXIS_ERR_DRIVE_TEMP",
                       "text": "Drive too hot"},
               "incompatible": true, "file": "new/axis.h", "line": 15},
              {"code": "0x00300403", "change": "added", "changes": [], "old": null,
               "new": {"fromGlobalSubModule": false, "symbol": "AXIS_ERR_DRIVE_STALL",
                       "text": "Drive stalled"},
               "incompatible": false, "file": "new/axis.h", "line": 17},
              {"code": "0x00300C01", "change": "hidesGlobal", "changes": ["symbol", "text"],
               "old": {"fromGlobalSubModule": true, "symbol": "AXIS_ERR_NOT_INITIALISED",
                       "text": "Axis module not initialised"},
               "new": {"fromGlobalSubModule": false, "symbol": "AXIS_ERR_BRAKE_OPEN",
                       "text": "Brake open"},
               "incompatible": true, "file": "new/axis.h", "line": 21}]}]})";
    // A code with two changes takes two lines here, and only the symbol line of 0x00300402 is
    // marked. In JSON the same code is one entry with two items in "changes".
    QTest::newRow("sub-modules and codes")
        << axis << reworked << text
        << axisChanged +
               "  sub-module 0x00000400 name \"Drive interface\" -> \"Drive\"\n"
               "  sub-module 0x00000400 symbol AXIS_SUB_DRIVE -> AXIS_SUB_DRV\n"
               "  sub-module 0x00000800 removed AXIS_SUB_LIMITS \"Limit switches\"\n"
               "  sub-module 0x00000C00 added AXIS_SUB_BRAKES \"Brakes\"\n"
               "  code 0x00300401 now the global AXIS_ERR_NOT_INITIALISED \"Axis module not "
               "initialised\", before its own AXIS_ERR_DRIVE_NOT_READY \"Drive not ready\" "
               "(incompatible)\n"
               "  code 0x00300402 symbol AXIS_ERR_DRIVE_HOT -> AXIS_ERR_DRIVE_TEMP (incompatible)\n"
               "  code 0x00300402 text \"Drive overtemperature\" -> \"Drive too hot\"\n"
               "  code 0x00300403 added AXIS_ERR_DRIVE_STALL \"Drive stalled\"\n"
               "  code 0x00300C01 now its own AXIS_ERR_BRAKE_OPEN \"Brake open\", before the "
               "global AXIS_ERR_NOT_INITIALISED \"Axis module not initialised\" (incompatible)\n"
        << "" << 1;
    QTest::newRow("sub-modules and codes in JSON")
        << axis << reworked << json << reworkedJson << "" << 1;
    // The order follows the codes, not the files: the finding in the old header stands before
    // those in the new one because 0x00300401 is the lowest code.
    const QString reworkedErrors =
        "old/axis.h:15: error: code 0x00300401 (AXIS_ERR_DRIVE_NOT_READY) is removed; the "
        "global sub-module answers it now as AXIS_ERR_NOT_INITIALISED (keep its define)\n"
        "new/axis.h:15: error: code 0x00300402 changes its symbol from AXIS_ERR_DRIVE_HOT to "
        "AXIS_ERR_DRIVE_TEMP; a new meaning needs a new code\n"
        "new/axis.h:21: error: code 0x00300C01 (AXIS_ERR_BRAKE_OPEN) hides the global entry "
        "AXIS_ERR_NOT_INITIALISED that answered it before; a new meaning needs a new code\n";
    QTest::newRow("sub-modules and codes, incompatible")
        << axis << reworked << compat << "" << reworkedErrors << 1;
    // With both options the full JSON report goes to standard output and the findings go to the
    // error output, so both columns are filled.
    QTest::newRow("sub-modules and codes in JSON, incompatible")
        << axis << reworked << jsonCompat << reworkedJson << reworkedErrors << 1;

    const Catalogue modulesBefore = headers({Axis, Spindle});
    // Both drive headers give module 0x00300000, but with different names. The report must take
    // "Axis drive" from the first one, also among compiled files, where the copy is called
    // 0_drive_copy.err and sorts first.
    const Catalogue modulesAfter =
        headers({{"drive.h", axisEdited({{"Name:Axis control", "Name:Axis drive"}})},
                 {"drive_copy.h", AxisHeader},
                 {"plc.h", PlcHeader}});
    // The two incompatible changes are the move of module 0x00300000 to another header and the
    // lost code 0x00400001. The double claim is listed in "changes" but is not counted on top of
    // the move.
    const QString modulesJson =
        R"({"incompatible": 2, "modules": [
            {"change": "changed", "changes": ["name", "header", "claims"],
             "moduleCode": "0x00300000", "oldName": "Axis control", "newName": "Axis drive",
             "oldHeaders": ["axis"], "newHeaders": ["drive", "drive_copy"],
             "incompatible": true, "file": "new/drive.h", "line": 1,
             "subModules": [], "codes": []},
            {"change": "removed", "changes": [], "moduleCode": "0x00400000",
             "oldName": "Spindle control", "newName": null,
             "oldHeaders": ["spindle"], "newHeaders": [], "incompatible": false,
             "subModules": [{"key": "0x00000000", "change": "removed", "changes": [],
                             "oldName": "global_SubModule", "newName": null,
                             "oldSymbol": "GLOBAL_SUBMODULE", "newSymbol": null}],
             "codes": [{"code": "0x00400001", "change": "removed", "changes": [],
                        "old": {"fromGlobalSubModule": false,
                                "symbol": "SPINDLE_ERR_NOT_CONFIGURED",
                                "text": "Spindle not configured"},
                        "new": null, "incompatible": true,
                        "file": "old/spindle.h", "line": 5}]},
            {"change": "added", "changes": [], "moduleCode": "0x05000000",
             "oldName": null, "newName": "PLC communication",
             "oldHeaders": [], "newHeaders": ["plc"], "incompatible": false,
             "subModules": [{"key": "0x00000000", "change": "added", "changes": [],
                             "oldName": null, "newName": "global_SubModule",
                             "oldSymbol": null, "newSymbol": "GLOBAL_SUBMODULE"}],
             "codes": [{"code": "0x05000001", "change": "added", "changes": [],
                        "old": null,
                        "new": {"fromGlobalSubModule": false,
                                "symbol": "PLC_ERR_NOT_REACHABLE",
                                "text": "PLC not reachable"},
                        "incompatible": false, "file": "new/plc.h", "line": 5}]}]})";
    // Modules come in the order of their codes with an empty line between them, whether they are
    // changed, removed or added.
    QTest::newRow("modules")
        << modulesBefore << modulesAfter << text
        << "module 0x00300000 \"Axis drive\": changed\n"
           "  name \"Axis control\" -> \"Axis drive\"\n"
           "  moved from header axis to drive (incompatible)\n"
           "  claimed by headers drive, drive_copy (before: axis)\n"
           "\n"
           "module 0x00400000 \"Spindle control\": removed (header spindle)\n"
           "  sub-module 0x00000000 removed GLOBAL_SUBMODULE \"global_SubModule\"\n"
           "  code 0x00400001 removed SPINDLE_ERR_NOT_CONFIGURED \"Spindle not configured\" "
           "(incompatible)\n"
           "\n"
           "module 0x05000000 \"PLC communication\": added (header plc)\n"
           "  sub-module 0x00000000 added GLOBAL_SUBMODULE \"global_SubModule\"\n"
           "  code 0x05000001 added PLC_ERR_NOT_REACHABLE \"PLC not reachable\"\n"
        << "" << 1;
    QTest::newRow("modules in JSON")
        << modulesBefore << modulesAfter << json << modulesJson << "" << 1;
    // Gives two findings, in step with the count in modulesJson: the module that moved and was
    // claimed twice gives only the one for the move.
    QTest::newRow("modules in JSON, incompatible")
        << modulesBefore << modulesAfter << jsonCompat << modulesJson
        << "new/drive.h:1: error: module code 0x00300000 (Axis drive) is given by header drive "
           "now, by axis before; a module code belongs to one component\n"
           "old/spindle.h:5: error: code 0x00400001 (SPINDLE_ERR_NOT_CONFIGURED) is removed; "
           "logs and manuals that hold it find no text for it (keep its define)\n"
        << 1;
}

// Each pair as headers, as compiled files and as installations: the headers
// give the expected report exactly (the compiled files where a header cannot
// hold the catalogue), the other kinds the same report apart from the files
// and lines they name.
void TestOxErrToolDiff::diff()
{
    QFETCH(Catalogue, before);
    QFETCH(Catalogue, after);
    QFETCH(QStringList, options);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QFETCH(int, status);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    const bool json = options.contains("--json");
    // An emptied text or a recorded whole code on either side rules out the header form for the
    // pair, since both sides are written in the same form.
    const bool headersHoldIt = before.emptied.isEmpty() && after.emptied.isEmpty() &&
                               before.recoded.isEmpty() && after.recoded.isEmpty();
    bool first = true;
    // Holds the first run, already checked against the row, as the measure for the forms that
    // follow.
    Run reference{};
    for (const Kind kind : {Headers, Compiled, Installation}) {
        if (kind == Headers && !headersHoldIt)
            continue;
        // Gives each form a directory of its own, so that no header ends up beside compiled files.
        const QString directory = root.filePath(KindNames[kind]);
        const QString sources = root.filePath(QStringLiteral("sources/") + KindNames[kind]);
        QString problem = writeCatalogue(before, kind, directory + "/old", sources + "/old");
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        problem = writeCatalogue(after, kind, directory + "/new", sources + "/new");
        QVERIFY2(problem.isEmpty(), qPrintable(problem));

        // The paths come after the options, the old side first; swapped, additions would be
        // reported as removals.
        const Run run = runDiff(directory, options + QStringList{"old", "new"});
        const QByteArray where = QByteArray("as ") + KindNames[kind];
        // The first form that can hold the pair is the one compared with the row: headers as a
        // rule, compiled files otherwise. Locations are checked only here, so a wrong line number
        // in the first form cannot hide.
        if (first) {
            // The status is checked before the texts, and a failure shows both outputs, which tell
            // more than the number.
            QVERIFY2(run.status == status, qPrintable(where + '\n' + run.out + run.err));
            if (json)
                QCOMPARE(parsedJson(run.out), parsedJson(out));
            else
                QCOMPARE(run.out, out);
            QCOMPARE(withoutCompatSummary(run.err, err, options), err);
            reference = run;
            first = false;
            continue;
        }
        QVERIFY2(run.status == reference.status, where.constData());
        // The plain report names no files or lines, so it must match exactly; only the JSON needs
        // its locations taken out.
        if (json)
            QVERIFY2(withoutLocations(parsedJson(run.out)) ==
                         withoutLocations(parsedJson(reference.out)),
                     qPrintable(where + '\n' + run.out));
        else
            QVERIFY2(run.out == reference.out, qPrintable(where + '\n' + run.out));
        // Uses the complete error output, so the summary line is compared too: the forms must
        // agree on the number of compatible changes as well.
        QVERIFY2(errorTexts(run.err) == errorTexts(reference.err),
                 qPrintable(where + '\n' + run.err));
    }
}

// There is no column for the status, because unreadable() expects 2 in all rows, for wrong
// arguments as well as for sides that cannot be read.
void TestOxErrToolDiff::unreadable_data()
{
    QTest::addColumn<QList<Header>>("files");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("err");

    // Two readable, equal sides. In the rows that use them unchanged, only the arguments can be
    // the reason for the refusal.
    const QList<Header> sides{{"old/axis.h", AxisHeader}, {"new/axis.h", AxisHeader}};
    QTest::newRow("one side") << sides << QStringList{"old"}
                              << "oxerr diff: missing OLD and NEW (see 'oxerr help diff')\n";
    QTest::newRow("three sides")
        << sides << QStringList{"old", "new", "new"}
        << "oxerr diff: unexpected argument 'new' (see 'oxerr help diff')\n";
    QTest::newRow("unknown option")
        << sides << QStringList{"--compat", "old", "new"}
        << "oxerr diff: unknown option 'compat' (see 'oxerr help diff')\n";
    QTest::newRow("no such directory")
        << sides << QStringList{"old", "missing"}
        << "missing: error: no such directory (give a directory of compiled catalogues, of "
           "headers, or of an installation with 'base' and 'appl')\n"
           "oxerr diff: NEW (missing) could not be read; nothing is compared\n";
    // Both sides are wrong here, and both are reported in one run: the tool does not stop at the
    // first.
    QTest::newRow("a file for a directory")
        << sides << QStringList{"old/axis.h", "new/axis.h"}
        << "old/axis.h: error: is a file, not a directory (give a directory of compiled "
           "catalogues, of headers, or of an installation with 'base' and 'appl')\n"
           "new/axis.h: error: is a file, not a directory (give a directory of compiled "
           "catalogues, of headers, or of an installation with 'base' and 'appl')\n"
           "oxerr diff: OLD (old/axis.h) and NEW (new/axis.h) could not be read; nothing is "
           "compared\n";
    // The list separator of the location variables: ':', on Windows ';'.
    const QString listed = QStringLiteral("new") + QDir::listSeparator() + QLatin1Char('2');
    // The directory exists and is laid out as an installation, so its name alone causes the
    // refusal. The separator comes from QDir, which keeps the expected text right on Windows too.
    QTest::newRow("a path that a location cannot hold")
        << (sides + QList<Header>{{listed + QStringLiteral("/base/0x00300000.err"), ""}})
        << QStringList{QStringLiteral("old"), listed}
        << QStringLiteral("%1: error: a path with '%2' cannot stand for a location of the "
                          "database; give a link to the directory instead\n"
                          "oxerr diff: NEW (%1) could not be read; nothing is compared\n")
               .arg(listed, QDir::listSeparator());
    // The added file is empty and so no valid catalogue, but the message is about the mixture and
    // not about that file.
    QTest::newRow("headers and compiled files together")
        << (sides + QList<Header>{{"new/0x00300000.err", ""}}) << QStringList{"old", "new"}
        << "new: error: holds both headers (*.h) and compiled catalogues (*.err); compare a "
           "directory of one kind\n"
           "oxerr diff: NEW (new) could not be read; nothing is compared\n";
    QTest::newRow("header with an error")
        << QList<Header>{{"old/axis.h", AxisHeader},
                         {"new/axis.h", axisEdited({{"//**Text:Drive not ready\n", ""}})}}
        << QStringList{"old", "new"}
        << "new/axis.h:14:9: error: error AXIS_ERR_DRIVE_NOT_READY has no '//**Text:' line "
           "before it: the block ends here; lines 15-16 of its block are ignored (1 define "
           "dropped); put a '//**Text:' line with the error's text before it [-Wmissing-text]\n"
           "oxerr diff: NEW (new) could not be read; nothing is compared\n";
    // The new side is laid out as an installation and the old one as a plain directory of compiled
    // files, so the file in "base" must be found and named with its path.
    QTest::newRow("damaged compiled file")
        << QList<Header>{{"old/0x00300000.err", "not a catalogue"},
                         {"new/base/0x00300000.err", "not a catalogue either"}}
        << QStringList{"old", "new"}
        << "old/0x00300000.err: error: Failed to open file '0x00300000.err'!\n"
           "new/base/0x00300000.err: error: Failed to open file '0x00300000.err'!\n"
           "oxerr diff: OLD (old) and NEW (new) could not be read; nothing is compared\n";
}

// Status 2, the reason, and no report: a half-read side would show what it
// could not read as removed.
void TestOxErrToolDiff::unreadable()
{
    QFETCH(QList<Header>, files);
    QFETCH(QStringList, arguments);
    QFETCH(QString, err);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    // The names contain the directory of the side, so this makes "old" and "new" as well; a side
    // that no file names does not exist.
    for (const Header& file : files)
        QVERIFY(writeFileAndPath(root.filePath(file.name), file.text.toUtf8()));
    const Run run = runDiff(root.path(), arguments);
    // Compared first, since the message says most about what went wrong when the test fails.
    QCOMPARE(run.err, err);
    QCOMPARE(run.out, QString());
    QCOMPARE(run.status, 2);
}

// Defines main() with a QCoreApplication, so the test runs without a display.
QTEST_GUILESS_MAIN(TestOxErrToolDiff)
// The JSON names the module code a header moved to and the one it came
// from, on the two modules, with the same count of incompatible changes as
// the findings of --check-compat.
void TestOxErrToolDiff::moduleMoveJson()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const Catalogue before = headers({Axis});
    const Catalogue after =
        headers({{"axis.h", axisEdited({{"ModuleCode:0x300000", "ModuleCode:0x500000"}})}});
    // The last argument is the place for the sources of compiled files and goes unused, as this
    // test writes headers only.
    QString problem = writeCatalogue(before, Headers, root.filePath("old"), root.filePath("s/old"));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    problem = writeCatalogue(after, Headers, root.filePath("new"), root.filePath("s/new"));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    const Run run = runDiff(root.path(), {"--json", "old", "new"});
    QCOMPARE(run.status, 1);
    // Output that is not a JSON object gives an empty object here, in which "incompatible" reads
    // as 0, so the next check fails.
    const QJsonObject object = QJsonDocument::fromJson(run.out.toUtf8()).object();
    // One change, not three: the codes that move with their module are not counted singly.
    QCOMPARE(object.value("incompatible").toInt(), 1);
    const QJsonArray modules = object.value("modules").toArray();
    QCOMPARE(modules.size(), 2);
    // The modules are ordered by code, so the removed 0x00300000 is first and points forward, and
    // the added 0x00500000 is second and points back. A missing key would read as an empty string
    // and fail.
    QCOMPARE(modules.at(0).toObject().value("renumberedTo").toString(), QString("0x00500000"));
    QCOMPARE(modules.at(1).toObject().value("renumberedFrom").toString(), QString("0x00300000"));
}

#include "tst_oxerrtooldiff.moc"
