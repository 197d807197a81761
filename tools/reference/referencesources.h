#ifndef OXERR_TOOL_REFERENCESOURCES_H
#define OXERR_TOOL_REFERENCESOURCES_H

#include "referencepage.h"

#include <QtCore/QList>
#include <QtCore/QStringList>

namespace OxErrTool {

class Console;

/// The catalogues installed in the locations "base" and "appl", as the
/// error database reads them: for each module it lists, the file it reads
/// (a file in "base" before one in "appl"). In module-code order.
QList<PageModule> installedModules();

/// The catalogues of the sources named on a command line: a header or a
/// compiled catalogue (told apart by content), or a directory as
/// CatalogueSet reads it. A module code given twice is shown once, from its
/// first source, with a warning. False after reporting, in the compiler
/// form, a source that cannot be read; modules holds what could.
bool readSources(const QStringList& sources, QList<PageModule>& modules, Console& console);

} // namespace OxErrTool

#endif // OXERR_TOOL_REFERENCESOURCES_H
