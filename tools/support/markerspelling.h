#ifndef OXERR_TOOL_MARKERSPELLING_H
#define OXERR_TOOL_MARKERSPELLING_H

#include <QtCore/QString>

namespace OxErrTool {

/// The keyword of the header format that word misspells (other case, one or
/// two letters off; one for short keywords), or a null string.
QString nearKeyword(const QString& word);
/// Whether word is a keyword of the header format, exactly.
bool isKeyword(const QString& word);
/// Why a marker with a keyword the parser does not act on has no effect,
/// with the keyword meant where it is near one.
QString describeUnknownKeyword(const QString& keyword);

} // namespace OxErrTool

#endif // OXERR_TOOL_MARKERSPELLING_H
