#ifndef OXERR_TOOL_CVALUE_H
#define OXERR_TOOL_CVALUE_H

#include <QtCore/QString>

namespace OxErrTool {

/// The value a C compiler gives a define's value text where it is one
/// integer literal in the usual wrappings of real headers: parentheses,
/// casts "(HRESULT)", one-argument macro calls "_HRESULT_TYPEDEF_(...)"
/// (taken as type wrappers, which is what such macros are in error headers)
/// and the suffixes u, l, ul, ll.
struct CValue
{
    /// Whether the text is such a literal and its value fits 32 bits.
    bool known = false;
    quint32 value = 0;
    /// The span of the value text in the line (its end excludes a trailing
    /// comment and blanks).
    int start = 0;
    int length = 0;
    /// The literal is written in decimal (or octal), not hexadecimal.
    bool decimal = false;
    bool negative = false;
};

/// Reads the value text of line from position from on.
CValue readCValue(const QString& line, int from);

} // namespace OxErrTool

#endif // OXERR_TOOL_CVALUE_H
