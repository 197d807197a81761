/*
 * Holds constant data about the target and computes nothing from its callers' input. One function
 * yields source text, #define lines still to be tokenized and read as macros; the other yields
 * finished data, typedef names already resolved to CInteger types. The two share no state and can
 * be called in either order.
 */
#include "ctarget.h"

namespace OxErrTool {

// The lines are complete directives, so they need the same reading as a header's own. No line uses
// a macro that another defines, so their order does not matter.
QStringList cTargetPrelude()
{
    // The "(" must follow __MSABI_LONG without a space, or readCMacro takes it as the start of an
    // object-like macro's body. The paste turns 5 into 5l, a single number token. Because x stands
    // beside ##, its argument is not replaced first: a macro name FOO passed directly becomes the
    // identifier FOOl.
    return {QStringLiteral("#define _WIN32 1"), QStringLiteral("#define __MSABI_LONG(x) x ## l"),
            QStringLiteral("#define __LONG32 long")};
}

// Int and Long are both 32 bits wide here but remain distinct types, since CInteger compares and
// names them by type: LONG32 is Int while LONG is Long. Keep that difference when adding a name.
const CTypedefs& cTargetTypedefs()
{
    // As winnt.h, basetsd.h, windef.h and stdint.h declare them for 32 bits.
    static const CTypedefs typedefs = {
        {QStringLiteral("CHAR"), CInteger::Char},
        {QStringLiteral("UCHAR"), CInteger::UnsignedChar},
        {QStringLiteral("BYTE"), CInteger::UnsignedChar},
        {QStringLiteral("BOOLEAN"), CInteger::UnsignedChar},
        {QStringLiteral("SHORT"), CInteger::Short},
        {QStringLiteral("USHORT"), CInteger::UnsignedShort},
        {QStringLiteral("WORD"), CInteger::UnsignedShort},
        {QStringLiteral("INT"), CInteger::Int},
        {QStringLiteral("UINT"), CInteger::UnsignedInt},
        {QStringLiteral("BOOL"), CInteger::Int},
        {QStringLiteral("INT32"), CInteger::Int},
        {QStringLiteral("LONG32"), CInteger::Int},
        {QStringLiteral("UINT32"), CInteger::UnsignedInt},
        {QStringLiteral("ULONG32"), CInteger::UnsignedInt},
        {QStringLiteral("DWORD32"), CInteger::UnsignedInt},
        {QStringLiteral("LONG"), CInteger::Long},
        {QStringLiteral("ULONG"), CInteger::UnsignedLong},
        {QStringLiteral("DWORD"), CInteger::UnsignedLong},
        {QStringLiteral("HRESULT"), CInteger::Long},
        {QStringLiteral("SCODE"), CInteger::Long},
        {QStringLiteral("NTSTATUS"), CInteger::Long},
        {QStringLiteral("LSTATUS"), CInteger::Long},
        {QStringLiteral("INT64"), CInteger::LongLong},
        {QStringLiteral("LONG64"), CInteger::LongLong},
        {QStringLiteral("LONGLONG"), CInteger::LongLong},
        {QStringLiteral("UINT64"), CInteger::UnsignedLongLong},
        {QStringLiteral("ULONG64"), CInteger::UnsignedLongLong},
        {QStringLiteral("DWORD64"), CInteger::UnsignedLongLong},
        {QStringLiteral("ULONGLONG"), CInteger::UnsignedLongLong},
        {QStringLiteral("DWORDLONG"), CInteger::UnsignedLongLong},
        {QStringLiteral("int8_t"), CInteger::SignedChar},
        {QStringLiteral("uint8_t"), CInteger::UnsignedChar},
        {QStringLiteral("int16_t"), CInteger::Short},
        {QStringLiteral("uint16_t"), CInteger::UnsignedShort},
        {QStringLiteral("int32_t"), CInteger::Int},
        {QStringLiteral("uint32_t"), CInteger::UnsignedInt},
        {QStringLiteral("int64_t"), CInteger::LongLong},
        {QStringLiteral("uint64_t"), CInteger::UnsignedLongLong},
        {QStringLiteral("intptr_t"), CInteger::Int},
        {QStringLiteral("uintptr_t"), CInteger::UnsignedInt},
        {QStringLiteral("size_t"), CInteger::UnsignedInt},
        {QStringLiteral("ptrdiff_t"), CInteger::Int},
        // com_err's and Kerberos' own, for headers that use them without
        // their declarations.
        {QStringLiteral("errcode_t"), CInteger::Long},
        {QStringLiteral("krb5_int32"), CInteger::Int},
        {QStringLiteral("krb5_ui_4"), CInteger::UnsignedInt},
        {QStringLiteral("krb5_error_code"), CInteger::Int},
    };
    // The table is built on the first call and lives until the program ends, so the reference
    // stays valid.
    return typedefs;
}

} // namespace OxErrTool
