#include "command.h"
#include "console.h"
#include "locations.h"
#include "output.h"

#include <oxerr/oxerrdatabase.h>

#include <QtCore/QCommandLineParser>

namespace OxErrTool {
namespace {

const QString JsonOption = QStringLiteral("json");

Status run(const Invocation& invocation, Console& console)
{
    applyLocationOptions(invocation.options);
    OxErrDataBase database;
    const OxErrMap modules = database.queryErrorModules();
    if (invocation.options.isSet(JsonOption))
        writeJson(console.out(), moduleListJson(modules));
    else
        writeModuleList(console.out(), modules);
    if (modules.isEmpty())
        console.message(QStringLiteral("no compiled catalogues found in \"base\" or \"appl\""));
    return Success;
}

} // namespace

Command listCommand()
{
    return Command{
        QStringLiteral("list"),
        QStringLiteral("[--base DIR]... [--appl DIR]... [--json]"),
        QStringLiteral("List the installed modules, one a line (code and name)."),
        QStringLiteral(
            "Every compiled catalogue in \"appl\" and \"base\" is read; of two files of one\n"
            "module the one in \"base\" wins, as in the application's error database."),
        locationOptions() + QList<QCommandLineOption>{QCommandLineOption(
                                JsonOption, QStringLiteral("Write JSON instead of the listing."))},
        0,
        QString(),
        false,
        run};
}

} // namespace OxErrTool
