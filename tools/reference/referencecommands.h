#ifndef OXERR_TOOL_REFERENCECOMMANDS_H
#define OXERR_TOOL_REFERENCECOMMANDS_H

#include "command.h"

namespace OxErrTool {

// The reference commands: the HTML page, codes in logs, and the search.
Command docCommand();
Command annotateCommand();
Command findCommand();

} // namespace OxErrTool

#endif // OXERR_TOOL_REFERENCECOMMANDS_H
