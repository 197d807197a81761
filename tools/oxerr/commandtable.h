#ifndef OXERR_TOOL_COMMANDTABLE_H
#define OXERR_TOOL_COMMANDTABLE_H

#include "command.h"

namespace OxErrTool {

/// Every command of every family, in the order "oxerr --help" lists them.
QList<Command> allCommands();

} // namespace OxErrTool

#endif // OXERR_TOOL_COMMANDTABLE_H
