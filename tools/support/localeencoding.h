#ifndef OXERR_TOOL_LOCALEENCODING_H
#define OXERR_TOOL_LOCALEENCODING_H

#include <QtCore/QString>

namespace OxErrTool {

/// The encoding headers without a byte-order mark are read in, as messages
/// name it: "UTF-8" on Linux, "the ANSI code page 1252" on Windows.
QString localeEncodingName();

/// What a line read in the locale's encoding meant, when that encoding is not
/// UTF-8 and the line's bytes were UTF-8 with more than ASCII: the line as
/// UTF-8. Null otherwise. (A header that starts with a byte-order mark is
/// read as UTF-8, and its lines then give other bytes.)
QString utf8ReadInLocaleEncoding(const QString& line);

} // namespace OxErrTool

#endif // OXERR_TOOL_LOCALEENCODING_H
