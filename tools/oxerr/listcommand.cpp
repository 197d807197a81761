/*
 * Defines the "list" command: it puts the location options into effect, asks the error database
 * for its modules, and writes them as JSON or as plain lines. Afterwards it names the catalogue
 * files that were overlooked. The listing goes to console.out() and remarks go through
 * console.message(), so the two do not mix.
 */
#include "cataloguesearch.h"
#include "command.h"
#include "console.h"
#include "jsonoption.h"
#include "locations.h"
#include "output.h"

#include <oxerr/oxerrdatabase.h>

#include <QtCore/QCommandLineParser>

namespace OxErrTool {
namespace {

Status run(const Invocation& invocation, Console& console)
{
    // Comes before the database and CatalogueSearch are constructed, so that both work with the
    // directories given on the command line.
    applyLocationOptions(invocation.options);
    OxErrDataBase database;
    const OxErrMap modules = database.queryErrorModules();
    if (wantsJson(invocation.options))
        writeJson(console.out(), moduleListJson(modules));
    else
        writeModuleList(console.out(), modules);
    for (const QString& problem : CatalogueSearch().overlookedFiles())
        console.message(problem);
    // Finding nothing is worth a remark but is no failure: the listing is still written, empty,
    // and the status stays Success.
    if (modules.isEmpty())
        console.message(QStringLiteral("no compiled catalogues found in \"base\" or \"appl\""));
    return Success;
}

} // namespace

Command listCommand()
{
    Command command;
    command.name = QStringLiteral("list");
    command.syntax = QStringLiteral("[--base DIR]... [--appl DIR]... [--json]");
    command.summary = QStringLiteral("List the installed modules, one a line (code and name).");
    command.description = QStringLiteral(
        "Every compiled catalogue in \"appl\" and \"base\" is read; of two files of one\n"
        "module the one in \"base\" wins, as in the application's error database. A file\n"
        "that the database refuses (wrong type or version, damaged) or that look-ups do\n"
        "not find (named for another module) is named on standard error, with why.");
    command.options = locationOptions() + QList<QCommandLineOption>{jsonOption()};
    command.run = run;
    return command;
}

} // namespace OxErrTool
