/*
 * Turns the value C gives a define into an edit of its line, or into advice where no edit is
 * possible. valueSpan finds the characters to replace, and cValueFix takes that span with the
 * meaning of the value and fills a Fix. Its early returns leave the action at None, so only a
 * known value of at most 32 bits yields a replacement.
 */
#include "cvaluefix.h"

#include "hexcode.h"

namespace OxErrTool {

ValueSpan valueSpan(const QString& text, int from)
{
    int start = from;
    while (start < text.size() && text.at(start).isSpace())
        ++start;
    int end = start;
    for (int i = start; i < text.size();) {
        if (text.midRef(i, 2) == QLatin1String("//"))
            break;
        if (text.midRef(i, 2) == QLatin1String("/*")) {
            const int close = text.indexOf(QLatin1String("*/"), i + 2);
            if (close < 0)
                break;
            i = close + 2;
            continue;
        }
        if (!text.at(i).isSpace())
            end = i + 1;
        ++i;
    }
    return ValueSpan{start, end - start};
}

Fix cValueFix(const QString& symbol, const CMeaning& meaning, const ValueSpan& span)
{
    Fix fix;
    if (!meaning.known) {
        fix.advice = QStringLiteral("write its value as a plain hexadecimal literal (no fix "
                                    "knows it, since C gives it no value here: %1)")
                         .arg(meaning.reason);
        return fix;
    }
    const CInteger& value = meaning.value;
    const qint64 number = value.toSigned();
    // An unsigned value is compared as unsigned, because one of 64 bits may exceed what qint64
    // holds. The signed range goes up to 0xFFFFFFFF, since a wider signed type can hold such a
    // code as a positive number.
    const bool fits = value.isSigned() ? number >= -qint64(0x80000000LL) && number <= 0xFFFFFFFFLL
                                       : value.toUnsigned() <= 0xFFFFFFFFu;
    if (!fits) {
        fix.advice = QStringLiteral("write a value of at most 32 bits (C gives it the %1 %2)")
                         .arg(value.typeName(), value.decimalText());
        return fix;
    }
    fix.action = Fix::Replace;
    fix.start = span.start;
    fix.length = span.length;
    const quint32 bits = quint32(value.toUnsigned());
    fix.replacement = hexCode(bits);
    if (plainHexLiteralKeeps(value)) {
        fix.advice = QStringLiteral("write %1").arg(fix.replacement);
        return fix;
    }
    // The plain literal is int up to 0x7FFFFFFF and unsigned int above.
    const CInteger literal =
        CInteger::converted(bits <= 0x7FFFFFFFu ? CInteger::Int : CInteger::UnsignedInt, bits);
    // Filling cChange makes changesCMeaning() true although the action is already Replace, so
    // whoever applies fixes has to ask for both. A long -1 has the bits 0xFFFFFFFF and becomes the
    // unsigned int 4294967295.
    fix.cChange = QStringLiteral("%1 changes from the %2 %3 to the %4 %5")
                      .arg(symbol, value.typeName(), value.decimalText(), literal.typeName(),
                           literal.decimalText());
    fix.advice = QStringLiteral("C gives it the %1 %2, which %3 would make the %4 %5 "
                                "('oxerr fix --change-c-types' writes it so)")
                     .arg(value.typeName(), value.decimalText(), fix.replacement,
                          literal.typeName(), literal.decimalText());
    return fix;
}

} // namespace OxErrTool
