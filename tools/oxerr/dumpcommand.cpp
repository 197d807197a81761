/*
 * Shows what catalogues contain, as a text listing or as JSON. For each file, run() lets
 * readCatalogue() fill a new parser from either format, then takes the module out of that parser
 * and prints it or adds it to the array. Errors go into the exit status separately from whether
 * there is something to show, so a faulty header can be both reported and listed.
 */
#include "command.h"
#include "console.h"
#include "headerdiagnosis.h"
#include "jsonoption.h"
#include "output.h"

#include "compiled/oxerrcompiledformat.h"
#include "header/oxerrparseraccess.h"

#include <oxerr/oxerrheaderfileparser.h>

#include <QtCore/QCommandLineParser>
#include <QtCore/QFileInfo>

namespace OxErrTool {
namespace {

// Reads a compiled catalogue or a header (told apart by the ".err" suffix,
// as the converter does) and reports its errors. False when nothing could be
// read at all.
bool readCatalogue(const QString& file, OxErrHeaderFileParser& converter, bool& hasErrors,
                   Console& console)
{
    if (OxErrCompiledFormat::hasFileSuffix(file)) {
        QString message;
        // A compiled catalogue is all or nothing: if the parse fails, nothing of it is shown,
        // unlike a header with errors.
        hasErrors = !converter.parseBinaryFile(file, message);
        if (hasErrors)
            console.diagnostic(file, 0, QStringLiteral("error"), message);
        return !hasErrors;
    }
    const HeaderDiagnosis diagnosis = diagnoseHeader(file, converter);
    // Warnings are left out, since the command is about content; with none shown, the last
    // argument makes no difference. Errors are still written and decide hasErrors.
    diagnosis.report(console, file, false, false);
    hasErrors = diagnosis.hasErrors();
    // A header that opens is shown with whatever the parser filed.
    return diagnosis.parsed || QFileInfo(file).isFile();
}

Status run(const Invocation& invocation, Console& console)
{
    const bool json = wantsJson(invocation.options);
    Status status = Success;
    QJsonArray modules;
    bool first = true;
    for (const QString& file : invocation.arguments) {
        // One parser per file, so entries of one catalogue cannot turn up in the next. The module
        // reference below belongs to it and must not be used beyond this pass of the loop.
        OxErrHeaderFileParser converter;
        bool hasErrors = false;
        const bool read = readCatalogue(file, converter, hasErrors, console);
        // Comes before the test of read, because a header can have errors and still be shown.
        if (hasErrors)
            status = InputError;
        if (!read)
            continue;
        const OxErrModule& module = OxErrParserAccess::module(converter);
        if (json) {
            modules.append(moduleJson(file, module));
        } else {
            // The blank line goes between listings. first changes only once a listing was written,
            // so an unreadable first file does not leave a blank line at the top.
            if (!first)
                console.out() << '\n';
            writeModuleListing(console.out(), file, module);
            first = false;
        }
    }
    // Written once after the loop, to keep the output a single JSON document; if no file could be
    // read it is an empty array.
    if (json)
        writeJson(console.out(), modules);
    return status;
}

} // namespace

Command dumpCommand()
{
    Command command;
    command.name = QStringLiteral("dump");
    command.syntax = QStringLiteral("[--json] FILE...");
    command.summary = QStringLiteral("Show the catalogue of headers or compiled catalogues.");
    command.description = QStringLiteral(
        "A FILE whose name ends in .err is read as a compiled catalogue, any other as a\n"
        "header. The listing shows the module's fields, then every sub-module in key\n"
        "order with its entries; --json writes an array with one object per file. Codes\n"
        "are written 0xXXXXXXXX; a null text is null, an empty one \"\".");
    command.options = {jsonOption()};
    command.minArguments = 1;
    command.argumentName = QStringLiteral("FILE");
    command.run = run;
    return command;
}

} // namespace OxErrTool
