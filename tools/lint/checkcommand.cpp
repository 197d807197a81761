/*
 * Checks error headers and reports what is found, as text, JSON or SARIF. run() settles the
 * options first, then diagnoses the headers one after another. Text findings go to the console
 * while the loop runs; for the other two formats they gather in a FindingsDocument that is written
 * once at the end. The exit status is worked out in the same way for the three formats.
 * checkCommand() describes the command and names run() as its entry.
 */
#include "lintcommands.h"

#include "command.h"
#include "console.h"
#include "findingoptions.h"
#include "findingsdocument.h"
#include "formatoption.h"
#include "headerdiagnosis.h"
#include "inputfile.h"
#include "quietoption.h"

#include <oxerr/oxerrheaderfileparser.h>

#include <QtCore/QCommandLineParser>

namespace OxErrTool {
namespace {

// The same list feeds the option in checkCommand() and the test in run(), so what is offered and
// what is accepted stay equal. A format added here also needs a branch where run() writes the
// document.
const QStringList Formats{Format::Text, Format::Json, Format::Sarif};

Status run(const Invocation& invocation, Console& console)
{
    FindingOptions options;
    QString problem;
    // A null format means that the choice was refused and problem says why. The || then skips
    // readFindingOptions(), so that text is not overwritten by a second problem.
    const QString format = chosenFormat(invocation.options, Formats, problem);
    if (format.isNull() || !readFindingOptions(invocation, options, problem))
        return console.usageError(QStringLiteral("check"), problem);
    const bool text = format == Format::Text;
    FindingsDocument document;
    Status status = Success;
    for (const QString& header : invocation.arguments) {
        InputFile input(header);
        // A new parser for each header, so nothing read from one header can carry over into the
        // diagnosis of the next.
        OxErrHeaderFileParser parser;
        // A compiled catalogue is told as compile tells it.
        const HeaderDiagnosis diagnosis = input.isCompiledContainer()
                                              ? refusedCompiledCatalogue()
                                              : diagnoseHeader(input, parser);
        if (text)
            diagnosis.report(console, input.displayName(), options);
        else
            document.add(input.displayName(), FindingsDocument::sourceOf(input), diagnosis,
                         options);
        // The status depends on the diagnosis and the options, not on the format. Once set to
        // InputError it stays so, and the remaining headers are still checked.
        if (diagnosis.fails(options))
            status = InputError;
    }
    // JSON and SARIF are each one document for the whole run, so they can only be written after
    // the last header. A run without findings still writes a document, in JSON an empty array.
    if (format == Format::Json)
        document.writeJson(console.out());
    else if (format == Format::Sarif)
        document.writeSarif(console.out());
    // The counts are kept by the console across the headers. A null string means there is nothing
    // to say, and the line is then left out.
    const QString counts = console.findingCounts();
    if (text && !counts.isNull() && !isQuiet(invocation.options))
        console.commandMessage(QStringLiteral("check"), counts);
    return status;
}

} // namespace

Command checkCommand()
{
    Command command;
    command.name = QStringLiteral("check");
    command.summary = QStringLiteral("Check error headers without writing anything.");
    command.description =
        QStringLiteral(
            "Findings are written as FILE:LINE:COLUMN: error: TEXT or ... warning: TEXT\n"
            "(the column where it is known), then one line with the number of errors and\n"
            "warnings (not with -q). '-' reads a header from standard input. Where the\n"
            "right spelling is known, the finding says it ('write 0x7F2BB701'), and\n"
            "'oxerr fix' makes the change. --format json writes the findings as a JSON\n"
            "array on standard output, --format sarif as a SARIF 2.1.0 log, each with\n"
            "file, line, column, severity, kind, message and fix, none grouped or left out.\n"
            "Values are judged as C reads them on 32-bit Windows and i386 (int and long\n"
            "of 32 bits): the header's #if groups, macros and typedefs count, its\n"
            "#include lines are not followed. The rest of a block after its first failing\n"
            "line is checked as the mended block would read it, so one check tells every\n"
            "fault.\n"
            "Errors: a line in a block that is no valid define (with the lines the ended\n"
            "block drops and what fails in them), a value the catalogue reads otherwise\n"
            "than C ('0x10 + 1'), a define without its name or text line, an error-code\n"
            "block for an unknown sub-module, a missing or unusable module code, defines\n"
            "that no block takes, bytes that are no valid UTF-8 in a text.\n"
            "Warnings: what the parser accepts although the catalogue then differs from\n"
            "what a C reader sees: decimal-looking values (read as hexadecimal), defines\n"
            "inside C comments, error values 0 and 0xFFFFFFFF (never filed), texts that no\n"
            "define takes, markers without effect (with \"did you mean\"), keys given\n"
            "twice, values and symbols filed twice, a block without its end marker, and\n"
            "sub-module and error values with bits outside their field.\n") +
        findingOptionHelp();
    // The finding options come from the list that 'oxerr fix' uses too, so both commands accept
    // the same ones.
    command.options =
        findingOptionList() + QList<CommandOption>{formatOption(Formats), quietOption()};
    command.arguments = {CommandArgument::oneOrMore(QStringLiteral("HEADER"))};
    command.run = run;
    return command;
}

} // namespace OxErrTool
