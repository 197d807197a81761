#ifndef OXERR_TOOL_DISPATCH_H
#define OXERR_TOOL_DISPATCH_H

#include "command.h"

namespace OxErrTool {

/// Runs the tool on its whole command line (the program name first): the
/// tool's own options and "help", or the command it names.
Status run(const QStringList& commandLine, Console& console);

} // namespace OxErrTool

#endif // OXERR_TOOL_DISPATCH_H
