#ifndef OXERR_TOOL_LINTCOMMANDS_H
#define OXERR_TOOL_LINTCOMMANDS_H

#include "command.h"

namespace OxErrTool {

// The header linter's commands: the findings, and the headers fixed.
Command checkCommand();
Command fixCommand();

} // namespace OxErrTool

#endif // OXERR_TOOL_LINTCOMMANDS_H
