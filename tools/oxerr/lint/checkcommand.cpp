/*
 * Checks headers and reports findings without writing a file. run() wraps each argument in an
 * InputFile, has diagnoseHeader() parse and lint it, and reports the result under the input's
 * display name. The console is shared by all headers, so the closing line can sum up the whole
 * run.
 */
#include "command.h"
#include "console.h"
#include "headerdiagnosis.h"
#include "inputfile.h"

#include <oxerr/oxerrheaderfileparser.h>

#include <QtCore/QCommandLineParser>

namespace OxErrTool {
namespace {

const QString WerrorOption = QStringLiteral("werror");

Status run(const Invocation& invocation, Console& console)
{
    const bool werror = invocation.options.isSet(WerrorOption);
    Status status = Success;
    for (const QString& header : invocation.arguments) {
        InputFile input(header);
        OxErrHeaderFileParser parser;
        // Each header gets its own input and parser, so findings of one do not depend on the
        // headers before it. The parser is not used again; only the diagnosis counts.
        const HeaderDiagnosis diagnosis = diagnoseHeader(input, parser);
        // The display name is used rather than the argument, so findings for '-' appear under
        // <stdin>.
        diagnosis.report(console, input.displayName(), true, werror);
        // Keeps the exit status in step with the report: a header with one warning and no error
        // leaves Success as it is, but gives InputError under --werror. Later headers are still
        // checked.
        if (diagnosis.hasErrors() || (werror && diagnosis.hasWarnings()))
            status = InputError;
    }
    const QString counts = console.findingCounts();
    // A null string means there is no count to show, and the closing line is left out.
    if (!counts.isNull())
        console.commandMessage(QStringLiteral("check"), counts);
    return status;
}

} // namespace

Command checkCommand()
{
    Command command;
    command.name = QStringLiteral("check");
    command.syntax = QStringLiteral("[--werror] HEADER...");
    command.summary = QStringLiteral("Check error headers without writing anything.");
    command.description = QStringLiteral(
        "Findings are written as FILE:LINE: error: TEXT or FILE:LINE: warning: TEXT,\n"
        "then one line with the number of errors and warnings. '-' reads a header\n"
        "from standard input.\n"
        "Errors: a line in a block that is no valid define (with the lines the ended\n"
        "block drops), a define without its name or text line, an error-code block\n"
        "for an unknown sub-module, a missing or unusable module code, defines that no\n"
        "block takes, bytes that are no valid UTF-8 in a text.\n"
        "Warnings: what the parser accepts although the catalogue then differs from\n"
        "what a C reader sees: decimal-looking values (read as hexadecimal), defines\n"
        "inside C comments, error values 0 and 0xFFFFFFFF (never filed), texts that no\n"
        "define takes, markers without effect (with \"did you mean\"), keys given\n"
        "twice, values and symbols filed twice, a block without its end marker, and\n"
        "sub-module and error values with bits outside their field.");
    command.options = {
        QCommandLineOption(WerrorOption, QStringLiteral("Treat warnings as errors."))};
    command.minArguments = 1;
    command.argumentName = QStringLiteral("HEADER");
    command.run = run;
    return command;
}

} // namespace OxErrTool
