#ifndef OXERR_TOOL_CATALOGUECOMMANDS_H
#define OXERR_TOOL_CATALOGUECOMMANDS_H

#include "command.h"

namespace OxErrTool {

// The catalogue commands: between headers and compiled catalogues, and
// the questions the installed catalogues answer.
Command compileCommand();
Command decompileCommand();
Command dumpCommand();
Command lookupCommand();
Command listCommand();

} // namespace OxErrTool

#endif // OXERR_TOOL_CATALOGUECOMMANDS_H
