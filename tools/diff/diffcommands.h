#ifndef OXERR_TOOL_DIFFCOMMANDS_H
#define OXERR_TOOL_DIFFCOMMANDS_H

#include "command.h"

namespace OxErrTool {

// The release check between two sets of catalogues.
Command diffCommand();

} // namespace OxErrTool

#endif // OXERR_TOOL_DIFFCOMMANDS_H
