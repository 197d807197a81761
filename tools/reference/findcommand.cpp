/*
 * Lists the installed codes that match the given patterns or are spelled out by one of them. The
 * arguments are read twice, as search patterns and as codes, and each row of the installed modules
 * is then tested against both. Where a language is asked for, the row gets its translation before
 * the test, so that words can be found in it. Rows are collected first and written in the chosen
 * format afterwards, and an empty result still produces output before the failing status.
 */
#include "referencecommands.h"

#include "cataloguesearch.h"
#include "codepattern.h"
#include "coderowoutput.h"
#include "codespelling.h"
#include "command.h"
#include "console.h"
#include "formatoption.h"
#include "jsonoption.h"
#include "languageoption.h"
#include "locations.h"
#include "output.h"
#include "referencesources.h"

#include "oxerrtextrole.h"
#include "shownlanguage.h"

#include "model/oxerrcodelayout.h"

#include <QtCore/QCommandLineParser>
#include <QtCore/QSet>

#include <memory>

namespace OxErrTool {
namespace {

// Used both to check the chosen format and to declare the option, so the two cannot drift apart.
const QStringList& Formats = codeRowFormats();

Status run(const Invocation& invocation, Console& console)
{
    QString problem;
    const QString format = chosenFormatOrJson(invocation.options, Formats, problem);
    if (format.isNull())
        return console.usageError(QStringLiteral("find"), problem);
    // Has to come before installedModules(), which gets no locations passed to it.
    applyLocationOptions(invocation.options);

    const CodePattern pattern(invocation.arguments);
    // A pattern that spells a code, as lookup takes it, also lists that code.
    QSet<quint32> codes;
    // An argument that spells a code also stays a word of the pattern. "0x80400402 axis" thus
    // lists that code, and besides it the entries that hold both words. An argument that is no
    // code is no error, so the reason in notACode is dropped.
    for (const QString& argument : invocation.arguments) {
        quint32 code = 0;
        QString notACode;
        if (parseCode(argument, code, notACode))
            codes.insert(code);
    }
    // Stays null when no language is asked for, and the loop then skips translating.
    std::unique_ptr<OxErrModuleTranslations> translations;
    if (!askedTranslations(invocation.options, QStringLiteral("find"), console, translations))
        return UsageError;
    QList<CodeRow> found;
    RefusedTranslationTeller refusals;
    for (const PageModule& module : installedModules()) {
        // A copy of the row, because its translation is filled in here and kept for the output.
        for (CodeRow row : codeRows(module.record)) {
            if (translations) {
                const long value = OxErrCode::toLong(row.code);
                // The patterns are tried on symbol and text, then on symbol and translation, never
                // on all three at once. Two words of which one is only in the text and the other
                // only in the translation therefore do not match together.
                row.translation =
                    translations->translate(value, row.text, OxErrTextRole::errorText());
                refusals.tell(*translations, value, console);
            }
            // A word may be in the text or in its translation.
            if (codes.contains(row.code) || pattern.matches(row.symbol, row.text) ||
                (!row.translation.isNull() && pattern.matches(row.symbol, row.translation)))
                found.append(row);
        }
    }
    if (format == Format::Json)
        writeJson(console.out(), codeRowsJson(found));
    else if (isRecordFormat(format))
        writeCodeRecords(console.out(), found, format);
    else
        writeCodeRowList(console.out(), found);
    // Told after the list and also when nothing was found, where an overlooked file may be the
    // reason.
    for (const QString& overlooked : CatalogueSearch().overlookedFiles())
        console.message(overlooked);
    if (found.isEmpty()) {
        console.message(
            QStringLiteral("no code matches %1").arg(invocation.arguments.join(QLatin1Char(' '))));
        return InputError;
    }
    return Success;
}

} // namespace

Command findCommand()
{
    Command command;
    command.name = QStringLiteral("find");
    command.summary = QStringLiteral("List the codes whose symbol or text matches, one a line.");
    command.description = QStringLiteral(
        "A PATTERN with '*' or '?' is a wildcard over the whole symbol (SPINDLE_ERR_*);\n"
        "every other PATTERN is a word. A code is listed when its symbol matches one of\n"
        "the wildcards, or when its symbol and text hold all the words; both ignore case\n"
        "and accents. A PATTERN that is a code (0x80400402, its decimal 2151678978 or\n"
        "the same 32 bits as a signed number, -2143288318, as many logs print them) also\n"
        "lists that code. The codes come from the compiled catalogues installed in \"base\"\n"
        "and \"appl\", as lookup reads them, in code order within each module. No code\n"
        "found makes the exit status 1.");
    command.options =
        locationOptions() +
        QList<CommandOption>{jsonOption(), CommandOption(formatOption(Formats)).excludesPrevious(),
                             shownLanguageOption(QStringLiteral(
                                 "Show the texts translated into LANG where a translation file "
                                 "has them, and find words in either."))};
    command.arguments = {CommandArgument::oneOrMore(QStringLiteral("PATTERN"))};
    // Lets -2143288318 arrive as a PATTERN instead of being taken for an option. It is 2151678978
    // less 4294967296, the same 32 bits as 0x80400402.
    command.takesNegativeNumbers = true;
    command.run = run;
    return command;
}

} // namespace OxErrTool
