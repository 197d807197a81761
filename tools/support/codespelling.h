#ifndef OXERR_TOOL_CODESPELLING_H
#define OXERR_TOOL_CODESPELLING_H

#include <QtCore/QString>

namespace OxErrTool {

/// A code as a user spells it: hexadecimal with 0x (0x80400402), decimal (up
/// to 4294967295) or negative decimal, the same 32 bits read as signed (down
/// to -2147483648, as many logs print them: -2143288318). On failure,
/// problem says what is wrong with the word.
bool parseCode(const QString& text, quint32& code, QString& problem);

} // namespace OxErrTool

#endif // OXERR_TOOL_CODESPELLING_H
