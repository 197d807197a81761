#ifndef OXERR_CODELAYOUT_H
#define OXERR_CODELAYOUT_H

#include <QtCore/qglobal.h>

// The bit layout of a 32-bit error code. Fields are masked in place, never
// shifted. Every part of the library that splits a code does it here.
namespace OxErrCode {

constexpr quint32 ModuleMask = 0x7FF00000u;
constexpr quint32 SubModuleMask = 0x000FFC00u;
constexpr quint32 ErrorKeyMask = 0x800003FFu;
constexpr quint32 ErrorNumberMask = 0x000003FFu;

/// The 32 bits of a code passed as `long` (which is 64 bits wide on some
/// platforms).
constexpr quint32 bits(long code)
{
    return static_cast<quint32>(code);
}

/// A 32-bit value as the signed `long` that the interface hands out: the
/// same 32 bits, sign-extended where `long` is wider.
constexpr long toLong(quint32 code)
{
    return static_cast<long>(static_cast<qint32>(code));
}

// The fields of a code, each masked in place.
// clang-format off
constexpr quint32 moduleCode(quint32 code) { return code & ModuleMask; }
constexpr quint32 subModuleKey(quint32 code) { return code & SubModuleMask; }
constexpr quint32 errorKey(quint32 code) { return code & ErrorKeyMask; }
constexpr quint32 errorNumber(quint32 code) { return code & ErrorNumberMask; }
// clang-format on

/// A range of codes, both ends included.
struct CodeRange
{
    quint32 first;
    quint32 last;
};

/// The two code ranges whose errors are filed under the whole code.
constexpr CodeRange WholeCodeKeyRanges[] = {{0x85000020u, 0x850000FFu}, {0x81820001u, 0x81820020u}};

constexpr bool isWholeCodeKey(quint32 code)
{
    for (const CodeRange& range : WholeCodeKeyRanges) {
        if (code >= range.first && code <= range.last)
            return true;
    }
    return false;
}

/// The key under which the database seeks a code in its own sub-module.
constexpr quint32 lookupErrorKey(quint32 code)
{
    return isWholeCodeKey(code) ? code : errorKey(code);
}

/// The sub-module key of the global sub-module.
constexpr quint32 GlobalSubModuleKey = 0;

/// The two reserved values, written OX_ERR_SUCCESS and OX_ERR_FAIL in
/// headers. Neither is ever filed as an error entry; as a sub-module code the
/// second means "no code", and no error codes are filed under it.
constexpr quint32 SuccessCode = 0;
constexpr quint32 FailCode = 0xFFFFFFFFu;

/// Whether an error-code define with this value files no entry.
constexpr bool isReservedCode(quint32 code)
{
    return code == SuccessCode || code == FailCode;
}

} // namespace OxErrCode

#endif // OXERR_CODELAYOUT_H
