/*
 * Reads the named headers one after another, reports each one's findings on the console and folds
 * the outcomes into a single exit status. checkCommand() packs the option, the argument rule and
 * the run function into the Command. A bad header does not end the loop, so one run reports on all
 * of them.
 */
#include "command.h"
#include "console.h"
#include "headerdiagnosis.h"

#include <QtCore/QCommandLineParser>

namespace OxErrTool {
namespace {

const QString WerrorOption = QStringLiteral("werror");

Status run(const Invocation& invocation, Console& console)
{
    const bool werror = invocation.options.isSet(WerrorOption);
    // Moves only from Success to InputError, so a later header without findings cannot hide an
    // earlier bad one. A header with warnings alone leaves it at Success, but sets InputError
    // under --werror.
    Status status = Success;
    for (const QString& header : invocation.arguments) {
        const HeaderDiagnosis diagnosis = diagnoseHeader(header);
        diagnosis.report(console, header, true, werror);
        if (diagnosis.hasErrors() || (werror && diagnosis.hasWarnings()))
            status = InputError;
    }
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
        "Findings are written as FILE:LINE: error: TEXT or FILE:LINE: warning: TEXT.\n"
        "Errors: every message of the parser, a missing or unconvertible module code.\n"
        "Warnings: what the parser accepts without a word: a marker at file level that\n"
        "has no effect (with the block lines ignored because of it), a sub-module or\n"
        "error value filed twice, a symbol defined twice, a second global block, and\n"
        "module, sub-module and error values with bits outside their field.");
    command.options = {
        QCommandLineOption(WerrorOption, QStringLiteral("Treat warnings as errors."))};
    command.minArguments = 1;
    command.argumentName = QStringLiteral("HEADER");
    command.run = run;
    return command;
}

} // namespace OxErrTool
