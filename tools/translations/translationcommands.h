#ifndef OXERR_TOOL_TRANSLATIONCOMMANDS_H
#define OXERR_TOOL_TRANSLATIONCOMMANDS_H

#include "command.h"

namespace OxErrTool {

// The translators' files of the catalogues' texts.
Command tsCommand();

} // namespace OxErrTool

#endif // OXERR_TOOL_TRANSLATIONCOMMANDS_H
