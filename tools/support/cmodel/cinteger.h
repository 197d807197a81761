#ifndef OXERR_TOOL_CINTEGER_H
#define OXERR_TOOL_CINTEGER_H

#include <QtCore/QString>

namespace OxErrTool {

/// An integer value of C on the headers' target, 32-bit Windows on i386:
/// ILP32 (int and long 32 bits, long long 64), two's complement, plain char
/// signed.
struct CInteger
{
    enum Type : quint8
    {
        Bool,
        Char,
        SignedChar,
        UnsignedChar,
        Short,
        UnsignedShort,
        Int,
        UnsignedInt,
        Long,
        UnsignedLong,
        LongLong,
        UnsignedLongLong
    };
    Type type = Int;
    /// The value's bits: width() of them, the higher ones zero.
    quint64 bits = 0;

    /// The value as C converts value (taken as a 64-bit two's complement
    /// pattern) to type: modulo 2 to the width, as gcc does for signed types
    /// too; to _Bool, 1 for anything but zero.
    static CInteger converted(Type type, quint64 value);

    bool isSigned() const { return isSigned(type); }
    /// The bits the type holds: 1 for _Bool, 8, 16, 32 or 64.
    int width() const { return width(type); }
    /// The value with its sign: for an unsigned type of 64 bits beyond
    /// qint64's range, the bits as qint64.
    qint64 toSigned() const;
    /// The value for an unsigned type; for a signed type, the bits of its
    /// sign extension to 64.
    quint64 toUnsigned() const;
    bool isNegative() const;
    /// The type as C spells it: "int", "unsigned long", "signed char".
    QString typeName() const { return typeName(type); }
    /// The value in decimal, signed where the type is: "-1073741666".
    QString decimalText() const;
    /// A literal of exactly this value and type: "5", "0x80004005UL", "7LL";
    /// empty where there is none, for a negative value or a type narrower
    /// than int. Hexadecimal ones have eight digits for 32-bit types and
    /// sixteen for 64-bit ones.
    QString literalText(bool hexadecimal) const;

    static bool isSigned(Type type);
    static int width(Type type);
    static QString typeName(Type type);

    bool operator==(const CInteger& other) const
    {
        return type == other.type && bits == other.bits;
    }
    bool operator!=(const CInteger& other) const { return !(*this == other); }
};

/// Whether the plain hexadecimal literal of the value's low 32 bits
/// ("0x%08X", no suffix) means the same in C: the same value and the same
/// signedness. That literal is int up to 0x7FFFFFFF and unsigned int above,
/// so it keeps 0..0x7FFFFFFF of a signed type and 0x80000000..0xFFFFFFFF of
/// an unsigned one of at most 32 bits; never a 64-bit type's value.
bool plainHexLiteralKeeps(const CInteger& value);

} // namespace OxErrTool

#endif // OXERR_TOOL_CINTEGER_H
