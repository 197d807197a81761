/*
 * Turns a code typed by a user into its 32 bits. The prefix picks the base, then the digits are
 * checked, a leading zero is refused, and the value is converted and held against its limit. On
 * failure only problem is written and code keeps its old value; on success problem is left alone.
 */
#include "codespelling.h"

#include <algorithm>

namespace OxErrTool {
namespace {

// Stricter than toULongLong, which also takes signs and surrounding white space: "+5", "--5" and
// "0x-1" fail here. An empty text fails too, which rejects a bare "0x" or "-".
bool allDigits(const QString& text, int base)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [base](QChar c) {
        const ushort u = c.unicode();
        const bool decimal = u >= '0' && u <= '9';
        if (base == 10)
            return decimal;
        return decimal || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
    });
}

} // namespace

bool parseCode(const QString& text, quint32& code, QString& problem)
{
    bool ok = false;
    qulonglong value = 0;
    const bool hexadecimal =
        text.startsWith(QLatin1String("0x")) || text.startsWith(QLatin1String("0X"));
    const bool negative = text.startsWith(QLatin1Char('-'));
    // A minus sign always means decimal, so "-0x10" leaves "0x10" to be read in base 10 and fails
    // at the x.
    const QString digits = hexadecimal || negative ? text.mid(negative ? 1 : 2) : text;
    const int base = hexadecimal ? 16 : 10;
    if (!allDigits(digits, base)) {
        problem = QStringLiteral("bad code '%1' (write 0x and hexadecimal digits, or a decimal "
                                 "number)")
                      .arg(text);
        return false;
    }
    if (!hexadecimal && digits.size() > 1 && digits.startsWith(QLatin1Char('0'))) {
        // Skips the zeros but keeps the last digit: "0012" suggests 0x12 or 12, and "00" suggests
        // 0x0 or 0.
        int first = 0;
        while (first + 1 < digits.size() && digits.at(first) == QLatin1Char('0'))
            ++first;
        problem = QStringLiteral("code '%1' has a leading zero, which leaves its base open (write "
                                 "0x%2 for hexadecimal or %2 for decimal)")
                      .arg(text, digits.mid(first));
        return false;
    }
    value = digits.toULongLong(&ok, base);
    // The limit for a negative code is its magnitude, 2147483648. ok is false where the digits
    // overflow even 64 bits.
    const qulonglong limit = negative ? 0x80000000ull : 0xFFFFFFFFull;
    if (!ok || value > limit) {
        problem = QStringLiteral("code '%1' is beyond 32 bits (%2)")
                      .arg(text, hexadecimal ? QStringLiteral("at most 0xFFFFFFFF")
                                 : negative  ? QStringLiteral("at least -2147483648")
                                             : QStringLiteral("at most 4294967295"));
        return false;
    }
    // Unsigned subtraction wraps modulo 2^32, which gives the two's complement: -2143288318
    // becomes 0 - 0x7FBFFBFE = 0x80400402.
    code = negative ? quint32(0u - quint32(value)) : quint32(value);
    return true;
}

} // namespace OxErrTool
