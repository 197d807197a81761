/*
 * Shows what headers and compiled catalogues contain, as a listing, a JSON array or code records.
 * Each file is read into a parser of its own; listings and JSON objects are written as the files
 * are read, while records are gathered and written together after the last one. A file with errors
 * changes the exit status but does not stop the loop.
 */
#include "cataloguecommands.h"

#include "coderowoutput.h"
#include "command.h"
#include "console.h"
#include "formatoption.h"
#include "headerdiagnosis.h"
#include "inputfile.h"
#include "jsonoption.h"
#include "jsonstream.h"
#include "output.h"

#include "header/oxerrparseraccess.h"

#include <oxerr/oxerrheaderfileparser.h>

#include <QtCore/QCommandLineParser>

namespace OxErrTool {
namespace {

// Reads a compiled catalogue or a header (told apart by their content) and
// reports its errors. False when nothing could be read at all.
bool readCatalogue(InputFile& input, OxErrHeaderFileParser& converter, bool& hasErrors,
                   Console& console)
{
    // A file without markers is told as a header, the same way everywhere.
    if (input.isCompiledContainer()) {
        QString message;
        // A container is shown whole or not at all: after a failed parse the caller skips it,
        // whereas a header with errors may still be shown.
        hasErrors = !converter.parseBinaryFile(input.displayName(), message);
        if (hasErrors)
            console.diagnostic(input.displayName(), 0, QStringLiteral("error"), message);
        return !hasErrors;
    }
    const HeaderDiagnosis diagnosis = diagnoseHeader(input, converter);
    diagnosis.report(console, input.displayName(), false, false);
    // Kept apart from the return value: a header can have errors and still be readable, in which
    // case it is shown and the run ends in InputError all the same.
    hasErrors = diagnosis.hasErrors();
    // A header that opens is shown with whatever the parser filed.
    return diagnosis.opened && diagnosis.annotated();
}

const QStringList& Formats = codeRowFormats();

Status run(const Invocation& invocation, Console& console)
{
    QString problem;
    const QString format = chosenFormatOrJson(invocation.options, Formats, problem);
    if (format.isNull())
        return console.usageError(QStringLiteral("dump"), problem);
    const bool json = format == Format::Json;
    const bool csv = isRecordFormat(format);
    Status status = Success;
    JsonStream modules(console.out());
    // Opened before the first file and closed after the last, so the output is an array, if an
    // empty one, even when no file could be read.
    if (json)
        modules.beginArray();
    QList<CodeRow> rows;
    bool first = true;
    for (const QString& file : invocation.arguments) {
        InputFile input(file);
        OxErrHeaderFileParser converter;
        bool hasErrors = false;
        const bool read = readCatalogue(input, converter, hasErrors, console);
        if (hasErrors)
            status = InputError;
        // The status is already set at this point, so skipping the file does not lose its error.
        if (!read)
            continue;
        const OxErrModule& module = OxErrParserAccess::module(converter);
        if (json) {
            writeModuleJson(modules, input.displayName(), module);
        } else if (csv) {
            // Only collected here, so that the codes of several files end up in one set of
            // records.
            rows += codeRows(module);
        } else {
            // The blank line separates listings, and first is cleared only once one has been
            // printed. If the first file is unreadable and the second is fine, the output does not
            // begin with a blank line.
            if (!first)
                console.out() << '\n';
            writeModuleListing(console.out(), input.displayName(), module);
            first = false;
        }
    }
    if (json)
        modules.endArray();
    else if (csv)
        writeCodeRecords(console.out(), rows, format);
    return status;
}

} // namespace

Command dumpCommand()
{
    Command command;
    command.name = QStringLiteral("dump");
    command.summary = QStringLiteral("Show the catalogue of headers or compiled catalogues.");
    command.description = QStringLiteral(
        "A FILE is read as a compiled catalogue or as a header as its content shows\n"
        "('-' reads a header from standard input). The listing shows the module's\n"
        "fields, then every sub-module in key order with its entries; --json writes an\n"
        "array with one object per file. Codes are written 0xXXXXXXXX; a null text is\n"
        "null, an empty one \"\". --format csv writes one record per code of all the\n"
        "files (code, signed code, module, sub-module, symbol, text), as RFC 4180 says;\n"
        "--format spreadsheet the same records as a spreadsheet opens them (UTF-8 with a\n"
        "byte-order mark, ';' where the locale writes a decimal comma).");
    command.options = {jsonOption(), CommandOption(formatOption(Formats)).excludesPrevious()};
    command.arguments = {CommandArgument::oneOrMore(QStringLiteral("FILE"))};
    command.run = run;
    return command;
}

} // namespace OxErrTool
