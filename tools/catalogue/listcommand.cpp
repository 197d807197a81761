/*
 * Shows the installed modules, or with a record format every code in them. The location options
 * are applied first, then the database is queried and the result written in the chosen format.
 * Files that were passed over and an empty result are told as messages after the output.
 */
#include "cataloguecommands.h"

#include "cataloguesearch.h"
#include "coderowoutput.h"
#include "command.h"
#include "console.h"
#include "formatoption.h"
#include "installedcatalogues.h"
#include "jsonoption.h"
#include "locations.h"
#include "output.h"

#include <oxerr/oxerrdatabase.h>

#include <QtCore/QCommandLineParser>

namespace OxErrTool {
namespace {

const QStringList& Formats = codeRowFormats();

Status run(const Invocation& invocation, Console& console)
{
    QString problem;
    const QString format = chosenFormatOrJson(invocation.options, Formats, problem);
    if (format.isNull())
        return console.usageError(QStringLiteral("list"), problem);
    // Has to come before the look-ups below: none of them is handed a location, so they depend on
    // what is set here.
    applyLocationOptions(invocation.options);
    OxErrDataBase database;
    const OxErrMap modules = database.queryErrorModules();
    if (format == Format::Json) {
        writeJson(console.out(), moduleListJson(modules));
    } else if (isRecordFormat(format)) {
        // Records need the single codes, so they are built from the installed catalogues
        // themselves and not from the map of modules that the other two formats print.
        QList<CodeRow> rows;
        for (const InstalledCatalogue& catalogue : installedCatalogues())
            rows += codeRows(catalogue.record);
        writeCodeRecords(console.out(), rows, format);
    } else {
        writeModuleList(console.out(), modules);
    }
    for (const QString& problem : CatalogueSearch().overlookedFiles())
        console.message(problem);
    // Finding nothing is no failure: the message is added, the status stays Success, and a script
    // has to look at the output to tell.
    if (modules.isEmpty())
        console.message(QStringLiteral("no compiled catalogues found in \"base\" or \"appl\""));
    return Success;
}

} // namespace

Command listCommand()
{
    Command command;
    command.name = QStringLiteral("list");
    command.summary = QStringLiteral("List the installed modules, one a line (code and name).");
    command.description = QStringLiteral(
        "Every compiled catalogue in \"appl\" and \"base\" is read; of two files of one\n"
        "module the one in \"base\" wins, as in the application's error database. A file\n"
        "that the database refuses (wrong type or version, damaged) or that look-ups do\n"
        "not find (named for another module) is named on standard error, with why.\n"
        "--format csv writes every code of the installed modules instead, one record a\n"
        "code (code, signed code, module, sub-module, symbol, text), as RFC 4180 says;\n"
        "--format spreadsheet the same records as a spreadsheet opens them (UTF-8 with a\n"
        "byte-order mark, ';' where the locale writes a decimal comma).");
    command.options =
        locationOptions() +
        QList<CommandOption>{jsonOption(), CommandOption(formatOption(Formats)).excludesPrevious()};
    command.run = run;
    return command;
}

} // namespace OxErrTool
