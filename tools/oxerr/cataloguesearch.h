#ifndef OXERR_TOOL_CATALOGUESEARCH_H
#define OXERR_TOOL_CATALOGUESEARCH_H

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace OxErrTool {

// Why the database does not know what a user expects it to know: it reads
// the installed files silently, so the tool looks at them again itself.

/// For a module of which the database found no catalogue: the file that was
/// refused and why, a file that holds the module under another name, or the
/// directories searched.
QString whyModuleIsMissing(quint32 moduleCode);

/// The compiled files of the locations that the database refuses, or that
/// look-ups do not find since their name is not their module's (a
/// sentence for each: the file, and why).
QStringList overlookedFiles();

} // namespace OxErrTool

#endif // OXERR_TOOL_CATALOGUESEARCH_H
