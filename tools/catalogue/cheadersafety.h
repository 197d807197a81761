#ifndef OXERR_TOOL_CHEADERSAFETY_H
#define OXERR_TOOL_CHEADERSAFETY_H

#include <oxerr/oxerrrecords.h>

#include <QtCore/QString>

namespace OxErrTool {

/// Where the header that the library's writer makes of the module would
/// read differently to a C compiler than the catalogue says, a description
/// of the first such value ("the text of error AX_E1 (0x00000001) in
/// sub-module AX_SUB (0x00000400) ends in ..."); else a null string.
///
/// The writer puts every value in as it is: names, texts and the module's
/// keys each at the end of a "//" comment line, where only a line
/// continuation at the end ('\' or the trigraph '??/', blanks after it
/// allowed) matters, since it draws the next line, a define, into the
/// comment; symbols after "#define", where anything but a C identifier
/// changes the macro (a blank ends its name, "/*" opens a comment that a
/// later text may close); and the header's base name inside the include
/// guard, a macro name too. Line breaks are the library's to refuse.
QString findUnsafeValue(const OxErrModule& module);

} // namespace OxErrTool

#endif // OXERR_TOOL_CHEADERSAFETY_H
