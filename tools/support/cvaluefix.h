#ifndef OXERR_TOOL_CVALUEFIX_H
#define OXERR_TOOL_CVALUEFIX_H

#include "cheadermodel.h"
#include "diagnostic.h"

#include <QtCore/QString>

namespace OxErrTool {

/// Where the value of a define begins in its trimmed line, searched from
/// position from on, and how long it is: up to its last character that is
/// neither blank nor part of a comment.
struct ValueSpan
{
    int start = 0;
    int length = 0;
};
ValueSpan valueSpan(const QString& text, int from);

/// The fix that writes, over span, the plain hexadecimal literal that the
/// catalogue reads for symbol's value as C gives it. Where that literal
/// gives the define another type or sign in C (a negative long becomes an
/// unsigned int), the fix says so and is made only when the author asks for
/// it; where C gives no value or one beyond 32 bits, it says why no fix is
/// known.
Fix cValueFix(const QString& symbol, const CMeaning& meaning, const ValueSpan& span);

} // namespace OxErrTool

#endif // OXERR_TOOL_CVALUEFIX_H
