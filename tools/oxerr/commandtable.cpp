/*
 * Gathers the commands of the separate families into one list; the order written here is the order
 * in which the help shows them.
 */
#include "commandtable.h"

#include "cataloguecommands.h"
#include "diffcommands.h"
#include "lintcommands.h"
#include "referencecommands.h"
#include "translationcommands.h"

namespace OxErrTool {

QList<Command> allCommands()
{
    return {compileCommand(), decompileCommand(), checkCommand(),    fixCommand(),
            dumpCommand(),    lookupCommand(),    listCommand(),     findCommand(),
            diffCommand(),    docCommand(),       annotateCommand(), tsCommand()};
}

} // namespace OxErrTool
