/*
 * Answers error codes from the command line or standard input. The run checks the format and the
 * language first, gathers all codes into one list, applies the location options and only then
 * makes the database. Each code then goes through ask(), which collects what the database holds,
 * and translate() where a language was given. Unknown codes are told on the console and make the
 * exit status InputError, while the answers go to the output as a listing, as bare texts or as one
 * JSON array.
 */
#include "cataloguecommands.h"

#include "answerorigin.h"
#include "cataloguesearch.h"
#include "codespelling.h"
#include "command.h"
#include "console.h"
#include "formatoption.h"
#include "hexcode.h"
#include "inputfile.h"
#include "jsonoption.h"
#include "languageoption.h"
#include "locations.h"
#include "output.h"

#include "oxerrmoduletranslations.h"
#include "oxerrtextrole.h"

#include "model/oxerrcodelayout.h"

#include <oxerr/oxerrdatabase.h>

#include <QtCore/QCommandLineParser>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtCore/QTextStream>

#include <algorithm>

namespace OxErrTool {
namespace {

// Codes from standard input: one or more a line, between blanks, commas or
// semicolons, as logs write them. False after reporting a word that is no
// code.
bool readCodes(QList<quint32>& codes, Console& console)
{
    QFile input;
    if (!openStandardInput(input)) {
        console.message(QStringLiteral("cannot read standard input: %1").arg(input.errorString()));
        return false;
    }
    QTextStream stream(&input);
    const QRegularExpression separators(QStringLiteral("[\\s,;]+"));
    // A bad word does not end the reading: each one gets its own diagnostic, and the good codes
    // are still appended for answering. Only the result tells the caller that something was wrong.
    bool ok = true;
    QString line;
    // Counts every line from 1, blank ones too, so that the diagnostic names the line as an editor
    // shows it.
    for (int number = 1; stream.readLineInto(&line); ++number) {
        // A run of separators splits once, and the empty part before a leading blank is dropped: "
        // 0x80300401; 3146753" gives two words.
        for (const QString& word : line.split(separators, Qt::SkipEmptyParts)) {
            quint32 code = 0;
            QString problem;
            if (parseCode(word, code, problem)) {
                codes.append(code);
            } else {
                console.diagnostic(QStringLiteral("<stdin>"), number, QStringLiteral("error"),
                                   problem);
                ok = false;
            }
        }
    }
    return ok;
}

// Gathers everything the database says of one code. The names and texts stay as they come, null
// ones included, since run() and the answer's isKnown() tell from them what was found.
CodeAnswer ask(OxErrDataBase& database, AnswerOrigin& origin, quint32 code)
{
    const long value = OxErrCode::toLong(code);
    CodeAnswer answer;
    answer.code = code;
    answer.moduleName = database.getModuleName(value);
    answer.subModuleName = database.getSubModuleName(value);
    answer.subModuleSymbol = database.getSubModuleSymbol(value);
    answer.errorSymbol = database.getErrorSymbol(value);
    answer.errorText = database.getErrorText(value);
    // The origin is only asked about a code that has an answer; for an unknown one the flag is
    // false without a search.
    answer.fromGlobalSubModule = answer.isKnown() && origin.fromGlobalSubModule(code);
    return answer;
}

// The translations of what the database answered, where a translation file
// beside the module's catalogue has them. A file that is refused is told
// once.
void translate(OxErrModuleTranslations& translations, const QString& language, CodeAnswer& answer,
               QSet<QString>& refusalsTold, Console& console)
{
    const long value = OxErrCode::toLong(answer.code);
    // Set even if no translation is found, so that the output can tell "asked but not translated"
    // from "not asked".
    answer.language = language;
    // Without a translator only the report of refused files is skipped; the lookups below are made
    // either way.
    const OxErrTextFileTranslator* translator = translations.translator(value);
    if (translator) {
        for (const OxErrRefusedTranslation& refused : translator->refusedFiles()) {
            // The set belongs to run() and lasts over all codes, so ten codes of a module with one
            // refused file give one message, not ten.
            if (!refusalsTold.contains(refused.file)) {
                refusalsTold.insert(refused.file);
                reportRefusedTranslation(console, refused.file, refused.reason);
            }
        }
    }
    answer.translationFile = translations.translationFile(value);
    answer.translatedModuleName =
        translations.translate(value, answer.moduleName, OxErrTextRole::moduleName());
    answer.translatedSubModuleName =
        translations.translate(value, answer.subModuleName, OxErrTextRole::subModuleName());
    answer.translatedErrorText =
        translations.translate(value, answer.errorText, OxErrTextRole::errorText());
}

// Both the check in run() and the option's declaration use this list; a format added here also
// needs its branch in run().
const QStringList Formats{Format::Listing, Format::Text, Format::Json};

// Usage errors return before any code is looked up. After that nothing stops the loop: a code that
// fails sets the status, and the next one is still answered.
Status run(const Invocation& invocation, Console& console)
{
    QString formatProblem;
    const QString format = chosenFormat(invocation.options, Formats, formatProblem);
    if (format.isNull())
        return console.usageError(QStringLiteral("lookup"), formatProblem);
    // A null string stands for "no --language" from here on. An empty but not null value still
    // goes to the check below.
    QString language = invocation.options.value(QStringLiteral("language"));
    QLocale locale;
    QString problem;
    if (!language.isNull() && !shownLanguageLocale(language, locale, problem))
        return console.usageError(QStringLiteral("lookup"), problem);
    // Made after the check, so that it gets the locale as shownLanguageLocale() left it. Without
    // --language it is never asked.
    OxErrModuleTranslations translations(locale);

    QList<quint32> codes;
    bool readable = true;
    // Codes keep the order given, and one given twice is answered twice. A bad argument ends the
    // run, whereas a bad word on standard input only spoils the status.
    for (const QString& argument : invocation.arguments) {
        quint32 code = 0;
        QString problem;
        // The call stands left of && on purpose: the other way round, a second "-" would not be
        // read once the first had failed.
        if (argument == QLatin1String("-"))
            readable = readCodes(codes, console) && readable;
        else if (parseCode(argument, code, problem))
            codes.append(code);
        else
            return console.usageError(QStringLiteral("lookup"), problem);
    }
    // Has to come before the database, the origin and the search are made, so that they work with
    // the locations the options name.
    applyLocationOptions(invocation.options);

    const bool json = wantsJson(invocation.options) || format == Format::Json;
    // Never true together with json, so one form of output is chosen for the whole run.
    const bool plainText = !json && format == Format::Text;
    OxErrDataBase database;
    AnswerOrigin origin;
    CatalogueSearch search;
    Status status = readable ? Success : InputError;
    QJsonArray answers;
    QSet<QString> refusalsTold;
    for (const quint32 code : qAsConst(codes)) {
        CodeAnswer answer = ask(database, origin, code);
        if (!language.isNull() && answer.isKnown())
            translate(translations, language, answer, refusalsTold, console);
        if (!answer.isKnown()) {
            status = InputError;
            // A null module name means that the module itself was not found, and the search may
            // know why. If it has no reason, or the module is there, the message below says that
            // the module has no entry.
            const QString missing = answer.moduleName.isNull()
                                        ? search.whyModuleIsMissing(OxErrCode::moduleCode(code))
                                        : QString();
            if (!missing.isEmpty())
                console.message(QStringLiteral("unknown code %1: %2").arg(hexCode(code), missing));
            else
                console.message(
                    QStringLiteral("unknown code %1: module %2 (%3) has no entry for it")
                        .arg(hexCode(code), hexCode(OxErrCode::moduleCode(code)),
                             answer.moduleName));
        }
        // Unknown codes also get an element in the JSON array, so it has one for each code, in
        // order. The text and listing forms leave them out; their only trace is the message above.
        if (json)
            answers.append(answerJson(answer));
        else if (plainText && answer.isKnown())
            // The text as it is, translated where a translation was asked.
            console.out() << (!answer.language.isNull() && !answer.translatedErrorText.isNull()
                                  ? answer.translatedErrorText
                                  : answer.errorText)
                          << '\n';
        else if (answer.isKnown())
            writeAnswerListing(console.out(), answer);
    }
    // Written once after the loop, so that the output is a single document, an empty array if
    // there were no codes.
    if (json)
        writeJson(console.out(), answers);
    return status;
}

} // namespace

Command lookupCommand()
{
    Command command;
    command.name = QStringLiteral("lookup");
    command.summary = QStringLiteral("Answer module, sub-module, symbol and text of error codes.");
    command.description = QStringLiteral(
        "A CODE is hexadecimal with 0x (0x80300401), decimal (3146753) or negative\n"
        "decimal (-2144336895); '-' reads codes from standard input, one or more a line\n"
        "(between blanks, commas or semicolons). The answers come from the compiled\n"
        "catalogues installed in the locations \"base\" and \"appl\", as the application's\n"
        "error database finds them; a code whose own sub-module has no entry is answered\n"
        "from the module's global sub-module. An unknown code is reported on standard\n"
        "error, with the file that was refused and why, or the directories searched, and\n"
        "makes the exit status 1.\n"
        "\n"
        "With --language, each text is also shown translated, as the application's\n"
        "OxErrTranslations answers it: from the Qt translation file\n"
        "<TextFile>_<LANG>.qm (or its language's fallback) beside the module's\n"
        "catalogue, in the module's TextContext; '(not translated)' where it has none.\n"
        "\n"
        "--format listing (the default) quotes texts with C escapes; --format text\n"
        "prints only the text of each code, as it is (translated with --language);\n"
        "--format json is --json.");
    command.options =
        locationOptions() + QList<CommandOption>{shownLanguageOption(QStringLiteral(
                                                     "Show the texts also translated into LANG.")),
                                                 jsonOption(), formatOption(Formats)};
    command.arguments = {CommandArgument::oneOrMore(QStringLiteral("CODE"))};
    // Codes may be negative decimals such as -2144336895, which begin with a dash as options do.
    command.takesNegativeNumbers = true;
    command.run = run;
    return command;
}

} // namespace OxErrTool
