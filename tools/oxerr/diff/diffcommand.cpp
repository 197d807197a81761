/*
 * Compares two sets of catalogues and tells the outcome by output and exit status. run() reads
 * both sides into a CatalogueSet, has compareCatalogues() work out the difference, and passes that
 * one result to the JSON writer, the listing or the compatibility report. Nothing is compared
 * unless both sides were read in full.
 */
#include "cataloguediff.h"
#include "cataloguediffoutput.h"
#include "catalogueset.h"
#include "command.h"
#include "console.h"
#include "jsonoption.h"
#include "output.h"

#include <QtCore/QCommandLineParser>

namespace OxErrTool {
namespace {

const QString CheckCompatOption = QStringLiteral("check-compat");

Status run(const Invocation& invocation, Console& console)
{
    // The dispatcher enforces the minimum of two before run() starts, which makes at(0) and at(1)
    // below valid, but it turns away surplus arguments only for commands that name none. The upper
    // limit is therefore checked here.
    if (invocation.arguments.size() > 2)
        return console.usageError(
            QStringLiteral("diff"),
            QStringLiteral("unexpected argument '%1'").arg(invocation.arguments.at(2)));
    CatalogueSet before;
    CatalogueSet after;
    // Both reads are done before either result is tested, so the problems of OLD and NEW are
    // reported in a single run.
    const bool readBefore = before.read(invocation.arguments.at(0), console);
    const bool readAfter = after.read(invocation.arguments.at(1), console);
    // A comparison with a side half read would report what is unreadable as
    // removed or added.
    if (!readBefore || !readAfter)
        return UsageError;

    const CatalogueDifference difference = compareCatalogues(before, after);
    const bool json = wantsJson(invocation.options);
    const bool checkCompat = invocation.options.isSet(CheckCompatOption);
    // --json wins over the listing and also works together with --check-compat: the JSON then
    // holds the whole difference, and the incompatible changes are reported besides.
    // --check-compat alone drops the listing.
    if (json)
        writeJson(console.out(), differenceJson(difference));
    else if (!checkCompat)
        writeDifferenceListing(console.out(), difference);
    if (checkCompat) {
        reportIncompatibleChanges(console, difference);
        // The status depends on the incompatible changes alone here: a difference that is not
        // empty but counts 0 of them gives Success, while the same difference without
        // --check-compat gives InputError.
        return difference.incompatibleCount() > 0 ? InputError : Success;
    }
    return difference.isEmpty() ? Success : InputError;
}

} // namespace

Command diffCommand()
{
    Command command;
    command.name = QStringLiteral("diff");
    command.syntax = QStringLiteral("[--json] [--check-compat] OLD NEW");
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
        "FILE:LINE: error: and exits with 1 only for those.");
    command.options = {
        jsonOption(),
        QCommandLineOption(CheckCompatOption, QStringLiteral("Fail only on incompatible changes, "
                                                             "reported as errors."))};
    command.minArguments = 2;
    command.argumentName = QStringLiteral("OLD and NEW");
    command.run = run;
    return command;
}

} // namespace OxErrTool
