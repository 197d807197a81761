#ifndef OXERR_TOOL_CTARGET_H
#define OXERR_TOOL_CTARGET_H

#include "cconstant.h"

#include <QtCore/QStringList>

namespace OxErrTool {

/// What the header model knows of the target, 32-bit Windows on i386,
/// before it reads a header: the lines a C compiler for it has read before
/// the header's first, and the usual integer typedefs of its system headers.
///
/// The prelude holds what every compiler for the target predefines, and
/// what mingw-w64's _mingw.h gives every header of its own before their
/// first line, which Windows error headers use without including it:
///   _WIN32            1, from every compiler for Windows, 32 and 64 bits
///   __MSABI_LONG(x)   x ## l, mingw-w64's for 32 bits: long literals
///   __LONG32          long, mingw-w64's for 32 bits
/// Left undefined, as for a C compiler reading the header: RC_INVOKED and
/// __WIDL__ (the resource and IDL compilers'), __cplusplus, _WIN64, and what
/// tells one compiler from another (_MSC_VER, __GNUC__, __MINGW32__), so
/// that the header's portable groups count. _WIN32_WINNT, which windows.h
/// sets and a program may choose, is undefined too: #if reads it as 0, as C
/// reads it for the header included alone.
QStringList cTargetPrelude();

/// The integer typedefs of the target's system headers that error headers
/// cast to: Windows' LONG, DWORD, HRESULT, NTSTATUS and the like, the
/// <stdint.h> types, and those of com_err and Kerberos.
const CTypedefs& cTargetTypedefs();

} // namespace OxErrTool

#endif // OXERR_TOOL_CTARGET_H
