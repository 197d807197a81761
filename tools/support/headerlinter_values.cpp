// The values of a header's defines as the catalogue reads them and as C
// reads them: decimal-looking words, more after the word than the catalogue
// reads, and bits outside the fields of a code.

#include "headerlinter.h"

#include "cvaluefix.h"
#include "headerlines.h"
#include "hexcode.h"

#include "header/oxerrheaderformat.h"
#include "model/oxerrcodelayout.h"

#include <algorithm>

using namespace OxErrHeaderFormat;

namespace OxErrTool {
namespace {

bool isDecimalWord(const QStringRef& word)
{
    return word.size() >= 2 && std::all_of(word.begin(), word.end(), [](QChar c) {
               return c >= QLatin1Char('0') && c <= QLatin1Char('9');
           });
}

} // namespace

const CHeaderModel& HeaderLinter::cModel()
{
    if (!m_cModel)
        m_cModel.emplace(headerLines(m_content));
    return *m_cModel;
}

CMeaning HeaderLinter::meaningOfDefine(const QString& text, int line)
{
    if (matchDefine(text).symbol.isEmpty())
        return CMeaning();
    return cModel().defineAt(line);
}

// A value word alone, or with a comment after it, means to C what it means
// to the catalogue, but for decimal-looking words; anything more after it
// the catalogue does not read, C does.
void HeaderLinter::checkValue(const OxErrHeaderLine& line)
{
    const ValueSpan rest = valueSpan(*line.text, line.valueWord.position() + line.valueWord.size());
    // A define in a C comment is told as such: C sees no value at all.
    if (rest.length == 0 || m_lineInComment) {
        checkValueWord(line);
        return;
    }
    const CMeaning meaning = cModel().defineAt(line.number);
    const CInteger& value = meaning.value;
    if (meaning.known && value.toUnsigned() == line.code &&
        (value.width() < 64 || value.toUnsigned() <= 0xFFFFFFFFu))
        return;
    const ValueSpan span = valueSpan(*line.text, line.valueWord.position());
    const QString written = line.text->mid(span.start, span.length);
    const QString symbol = line.symbol.toString();
    Diagnostic& found = report(
        line.number, Finding::CValue,
        meaning.known
            ? QStringLiteral("value of %1 is read as %2, but C reads '%3' as %4 (%5)")
                  .arg(symbol, hexCode(line.code), written, value.decimalText(), value.typeName())
            : QStringLiteral("value of %1 is read as %2, but C gives '%3' no value the "
                             "tool knows")
                  .arg(symbol, hexCode(line.code), written));
    found.start = span.start;
    found.fix = cValueFix(symbol, meaning, span);
}

void HeaderLinter::checkValueWord(const OxErrHeaderLine& line)
{
    if (!isDecimalWord(line.valueWord))
        return;
    const QString word = line.valueWord.toString();
    bool converted = false;
    const quint32 hexadecimal = hexValue(line.valueWord, &converted);
    const qulonglong decimal = word.toULongLong();
    // "00" to "09" read the same either way.
    if (!converted || decimal == hexadecimal)
        return;
    Diagnostic& found =
        report(line.number, Finding::Decimal,
               QStringLiteral("value %1 of %2 is read as hexadecimal %3 (decimal %4), where a C "
                              "compiler reads decimal %1 (%5); write 0x%1 or %5")
                   .arg(word, line.symbol.toString(), hexCode(hexadecimal))
                   .arg(hexadecimal)
                   .arg(decimal > 0xFFFFFFFFu ? QStringLiteral("beyond 32 bits")
                                              : hexCode(quint32(decimal))));
    found.start = line.valueWord.position();
    if (decimal > 0xFFFFFFFFu)
        return;
    // Which of the two the author meant is the author's choice.
    found.fix.action = Fix::Replace;
    found.fix.start = line.valueWord.position();
    found.fix.length = line.valueWord.size();
    found.fix.replacement = hexCode(quint32(decimal));
    found.fix.hexReplacement = QStringLiteral("0x") + word;
}

void HeaderLinter::checkErrorValues()
{
    const quint32 module = OxErrCode::moduleCode(m_moduleCode);
    for (const ErrorValue& filed : qAsConst(m_errorValues)) {
        if (filed.value == OxErrCode::errorKey(filed.value))
            continue;
        QString text = QStringLiteral("error value %1 has bits outside the error-key field %2")
                           .arg(hexCode(filed.value), hexCode(OxErrCode::ErrorKeyMask));
        if (OxErrCode::isWholeCodeKey(filed.value)) {
            // The database keys these codes by the whole code, but only in
            // the sub-module and module that the code itself names.
            const quint32 ownSubModule = OxErrCode::subModuleKey(filed.value);
            const quint32 ownModule = OxErrCode::moduleCode(filed.value);
            if (ownSubModule == filed.subModuleKey && ownModule == module)
                continue;
            text += QStringLiteral("; the database keys it by the whole code only in sub-module "
                                   "%1 of module %2")
                        .arg(hexCode(ownSubModule), hexCode(ownModule));
        }
        // Headers of whole 32-bit codes have this on every define.
        Diagnostic& found = report(filed.line, Finding::FieldBits, text);
        found.groupLine = int(filed.subModuleKey >> 10) + 1;
        found.cause = QStringLiteral("error values of this sub-module have bits outside the "
                                     "error-key field");
    }
}

} // namespace OxErrTool
