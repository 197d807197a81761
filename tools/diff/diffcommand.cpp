/*
 * Compares two releases of the catalogues and turns the result into output and an exit status.
 * run() reads both sides, has compareCatalogues() work out one difference, and passes that same
 * object to the JSON, listing or compatibility output, so the forms cannot disagree. The options
 * decide both what is printed and which changes make the command fail. diffCommand() ties run() to
 * its name, help text, options and arguments.
 */
#include "diffcommands.h"

#include "cataloguediff.h"
#include "cataloguediffoutput.h"
#include "catalogueset.h"
#include "command.h"
#include "console.h"
#include "jsonoption.h"
#include "output.h"
#include "quietoption.h"

#include <QtCore/QCommandLineParser>

namespace OxErrTool {
namespace {

// Registered in diffCommand() and looked up in run() through this one constant, so the two
// spellings cannot drift apart.
const QString CheckCompatOption = QStringLiteral("check-compat");

Status run(const Invocation& invocation, Console& console)
{
    // A surplus argument is refused here. The at(0) and at(1) below need both OLD and NEW to be
    // present, which diffCommand() asks for with its two single arguments.
    if (invocation.arguments.size() > 2)
        return console.usageError(
            QStringLiteral("diff"),
            QStringLiteral("unexpected argument '%1'").arg(invocation.arguments.at(2)));
    CatalogueSet before;
    CatalogueSet after;
    // Both results are stored before either is tested: joined with &&, a failing OLD would keep
    // NEW from being read, and its problems would only show in the next run.
    const bool readBefore = before.read(invocation.arguments.at(0), console);
    const bool readAfter = after.read(invocation.arguments.at(1), console);
    // A comparison with a side half read would report what is unreadable as
    // removed or added.
    if (!readBefore || !readAfter) {
        // With both sides unreadable the message starts "OLD (a) and NEW (b) could not be read";
        // with one, only that side is named.
        QStringList sides;
        if (!readBefore)
            sides << QStringLiteral("OLD (%1)").arg(invocation.arguments.at(0));
        if (!readAfter)
            sides << QStringLiteral("NEW (%1)").arg(invocation.arguments.at(1));
        console.commandMessage(QStringLiteral("diff"),
                               QStringLiteral("%1 could not be read; nothing is compared")
                                   .arg(sides.join(QStringLiteral(" and "))));
        return UsageError;
    }

    // The order of the arguments gives the difference its direction: swapped, what was added would
    // be told as removed.
    const CatalogueDifference difference = compareCatalogues(before, after);
    const bool json = wantsJson(invocation.options);
    const bool checkCompat = invocation.options.isSet(CheckCompatOption);
    // JSON is written with or without --check-compat, while the listing gives way to the error
    // lines below. Both options together therefore give the JSON document and the errors.
    if (json)
        writeJson(console.out(), differenceJson(difference));
    else if (!checkCompat)
        writeDifferenceListing(console.out(), difference);
    if (checkCompat) {
        reportIncompatibleChanges(console, difference);
        const int incompatible = difference.incompatibleCount();
        const int compatible = difference.compatibleCount();
        // Quiet drops only this count line; the errors above are still reported. The plural
        // follows the second number, next to the noun: "2 incompatible and 1 compatible change",
        // "0 incompatible and 3 compatible changes".
        if (!isQuiet(invocation.options))
            console.commandMessage(QStringLiteral("diff"),
                                   QStringLiteral("%1 incompatible and %2 compatible change%3")
                                       .arg(incompatible)
                                       .arg(compatible)
                                       .arg(compatible == 1 ? QString() : QStringLiteral("s")));
        return incompatible > 0 ? InputError : Success;
    }
    // Without --check-compat a compatible change counts as well, so a single added code already
    // gives a status other than Success.
    return difference.isEmpty() ? Success : InputError;
}

} // namespace

Command diffCommand()
{
    Command command;
    command.name = QStringLiteral("diff");
    command.summary = QStringLiteral("Show what changed between two releases of the catalogues.");
    command.description = QStringLiteral(
        "OLD and NEW are each a directory of compiled catalogues (*.err), a directory\n"
        "of headers (*.h), or an installation directory holding the locations 'base'\n"
        "and 'appl'. Reported per module: added, removed, renamed, moved to another\n"
        "header or claimed by a second one; sub-modules added, removed, renamed or\n"
        "given another symbol; codes added, removed, with another symbol or text, and\n"
        "codes that an entry takes over from the global sub-module or hands back to\n"
        "it, all as the error database answers them. Exit status 0: no difference,\n"
        "1: differences, 2: wrong usage or an input that cannot be read.\n"
        "--check-compat reports only what breaks the codes in existing logs (a removed\n"
        "code, a changed symbol, a module code claimed by another header) as\n"
        "FILE:LINE: error: and exits with 1 only for those, then one line with the\n"
        "number of incompatible and compatible changes (not with -q). A header that\n"
        "gives another module code is one finding at its ModuleCode marker, its codes'\n"
        "removals folded under it. A side that cannot be read is told, then one line\n"
        "that says so.");
    command.options = {
        jsonOption(),
        QCommandLineOption(CheckCompatOption, QStringLiteral("Fail only on incompatible changes, "
                                                             "reported as errors.")),
        quietOption()};
    command.arguments = {CommandArgument::single(QStringLiteral("OLD")),
                         CommandArgument::single(QStringLiteral("NEW"))};
    command.run = run;
    return command;
}

} // namespace OxErrTool
