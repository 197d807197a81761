/*
 * Models integers of the target's C types as a type plus a 64-bit pattern, with int and long both
 * 32 bits wide. Conversion cuts a value to its type's width and leaves the higher bits zero. The
 * readers count on that and rebuild the sign from the type's top bit, and the text functions build
 * on them.
 */
#include "cinteger.h"

namespace OxErrTool {
namespace {

quint64 mask(int width)
{
    // Shifting a 64-bit value by 64 is undefined in C++, so the full width is a case of its own.
    return width >= 64 ? ~quint64(0) : (quint64(1) << width) - 1;
}

// The suffix that gives a literal of the value exactly this type: with it
// the literal takes the type itself, as it fits there.
QString suffix(CInteger::Type type)
{
    switch (type) {
    case CInteger::UnsignedInt:
        return QStringLiteral("U");
    case CInteger::Long:
        return QStringLiteral("L");
    case CInteger::UnsignedLong:
        return QStringLiteral("UL");
    case CInteger::LongLong:
        return QStringLiteral("LL");
    case CInteger::UnsignedLongLong:
        return QStringLiteral("ULL");
    default:
        return QString();
    }
}

} // namespace

CInteger CInteger::converted(Type type, quint64 value)
{
    CInteger result;
    result.type = type;
    // For _Bool any nonzero value becomes 1, where masking to its one bit would turn 2 into 0.
    // Other types wrap: 300 as unsigned char is 44.
    result.bits = type == Bool ? quint64(value != 0) : value & mask(width(type));
    return result;
}

qint64 CInteger::toSigned() const
{
    return qint64(toUnsigned());
}

quint64 CInteger::toUnsigned() const
{
    const int bitCount = width();
    if (!isSigned() || bitCount >= 64 || (bits >> (bitCount - 1)) == 0)
        return bits;
    // Sign extension: a signed char with bits 0xFF becomes all ones, which toSigned() reads as -1.
    return bits | ~mask(bitCount);
}

bool CInteger::isNegative() const
{
    return isSigned() && toSigned() < 0;
}

QString CInteger::decimalText() const
{
    return isSigned() ? QString::number(toSigned()) : QString::number(bits);
}

QString CInteger::literalText(bool hexadecimal) const
{
    // C has no negative literals and no suffix for types narrower than int, so these give an empty
    // string.
    if (isNegative() || width() < 32)
        return QString();
    // Hexadecimal digits are padded to the type's width: an unsigned int of 5 gives 0x00000005U.
    const QString digits =
        hexadecimal
            ? QStringLiteral("0x") +
                  QString::number(bits, 16).toUpper().rightJustified(width() / 4, QLatin1Char('0'))
            : QString::number(bits);
    return digits + suffix(type);
}

bool CInteger::isSigned(Type type)
{
    switch (type) {
    case Char:
    case SignedChar:
    case Short:
    case Int:
    case Long:
    case LongLong:
        return true;
    default:
        return false;
    }
}

int CInteger::width(Type type)
{
    switch (type) {
    case Bool:
        return 1;
    case Char:
    case SignedChar:
    case UnsignedChar:
        return 8;
    case Short:
    case UnsignedShort:
        return 16;
    case Int:
    case UnsignedInt:
    case Long:
    case UnsignedLong:
        return 32;
    case LongLong:
    case UnsignedLongLong:
        return 64;
    }
    return 32;
}

QString CInteger::typeName(Type type)
{
    switch (type) {
    case Bool:
        return QStringLiteral("_Bool");
    case Char:
        return QStringLiteral("char");
    case SignedChar:
        return QStringLiteral("signed char");
    case UnsignedChar:
        return QStringLiteral("unsigned char");
    case Short:
        return QStringLiteral("short");
    case UnsignedShort:
        return QStringLiteral("unsigned short");
    case Int:
        return QStringLiteral("int");
    case UnsignedInt:
        return QStringLiteral("unsigned int");
    case Long:
        return QStringLiteral("long");
    case UnsignedLong:
        return QStringLiteral("unsigned long");
    case LongLong:
        return QStringLiteral("long long");
    case UnsignedLongLong:
        return QStringLiteral("unsigned long long");
    }
    return QString();
}

// Whether an unsuffixed hexadecimal literal keeps the value's signedness at 32 bits. C gives such
// a literal int up to 0x7FFFFFFF and unsigned int from 0x80000000, so an unsigned 5 fails. A long
// passes like an int, as the type itself is not compared.
bool plainHexLiteralKeeps(const CInteger& value)
{
    if (value.width() > 32)
        return false;
    return value.isSigned() ? value.toSigned() >= 0 && value.toSigned() <= 0x7FFFFFFF
                            : value.bits >= 0x80000000u && value.bits <= 0xFFFFFFFFu;
}

} // namespace OxErrTool
