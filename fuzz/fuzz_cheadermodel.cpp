// Arbitrary text as a header through the C header model: every object-like
// define evaluated, at its first line and at its last. The defines lie in
// the header in line order and each line finds its own; a known value fits
// its type and a literal spelled for it reads back as it; a known define's
// body read as an expression gives the same; a plain literal reads as C
// types it.

#include "cheadermodel.h"
#include "fuzzsupport.h"
#include "headerdiagnosis.h"

#include <QtCore/QRegularExpression>

using namespace OxErrFuzz;
using namespace OxErrTool;

namespace {

void checkValue(const CHeaderModel& model, const CMeaning& meaning)
{
    if (!meaning.known) {
        OXERR_FUZZ_CHECK(!meaning.reason.isEmpty());
        return;
    }
    const CInteger& value = meaning.value;
    OXERR_FUZZ_CHECK(value.width() == 64 || (value.bits >> value.width()) == 0);
    for (const bool hexadecimal : {false, true}) {
        const QString literal = value.literalText(hexadecimal);
        if (literal.isEmpty())
            continue;
        const CMeaning again = model.evaluate(literal);
        OXERR_FUZZ_CHECK(again.known && again.value == value);
    }
}

// Unsuffixed integer literals: decimal ones are int or long long, others
// int, unsigned int, long long or unsigned long long, the first that holds
// the value (long being no wider than int).
void checkPlainLiteral(const QString& body, const CMeaning& meaning)
{
    static const QRegularExpression literal(
        QStringLiteral("^(?:0[xX]([0-9a-fA-F]{1,16})|(0[0-7]{0,21})|([1-9][0-9]{0,18}))$"));
    const QRegularExpressionMatch match = literal.match(body);
    if (!match.hasMatch())
        return;
    bool ok = false;
    const bool decimal = match.capturedLength(3) > 0;
    const quint64 expected = match.capturedLength(1) > 0 ? match.captured(1).toULongLong(&ok, 16)
                             : decimal                   ? match.captured(3).toULongLong(&ok, 10)
                                                         : match.captured(2).toULongLong(&ok, 8);
    if (!ok || (decimal && expected > 0x7FFFFFFFFFFFFFFFull))
        return;
    OXERR_FUZZ_CHECK(meaning.known && meaning.value.bits == expected);
    CInteger::Type type = CInteger::UnsignedLongLong;
    if (expected <= 0x7FFFFFFFu)
        type = CInteger::Int;
    else if (!decimal && expected <= 0xFFFFFFFFu)
        type = CInteger::UnsignedInt;
    else if (expected <= 0x7FFFFFFFFFFFFFFFull)
        type = CInteger::LongLong;
    OXERR_FUZZ_CHECK(meaning.value.type == type);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16))
        return 0;
    const QList<QByteArray> lines = headerLines(bytes(data, size));
    const CHeaderModel model(lines);
    int previousLast = 0;
    for (const CDefine& define : model.objectDefines()) {
        OXERR_FUZZ_CHECK(define.line > previousLast && define.line <= define.lastLine);
        OXERR_FUZZ_CHECK(define.lastLine <= lines.size());
        previousLast = define.lastLine;
        const CMeaning meaning = model.defineAt(define.line);
        const CMeaning atLast = model.defineAt(define.lastLine);
        OXERR_FUZZ_CHECK(meaning.known == atLast.known && meaning.value == atLast.value &&
                         meaning.reason == atLast.reason);
        OXERR_FUZZ_CHECK(meaning.active == define.active);
        OXERR_FUZZ_CHECK(define.certain || !meaning.certain);
        checkValue(model, meaning);
        checkPlainLiteral(define.body, meaning);
        // A known define's body alone, with the same macros, gives the same.
        // Not so the other way: the define's own name is disabled in its
        // replacement, and a body that reaches it through another macro may
        // be known alone.
        if (meaning.known) {
            const CMeaning body = model.evaluate(define.body);
            OXERR_FUZZ_CHECK(body.known && body.value == meaning.value);
        }
    }
    OXERR_FUZZ_CHECK(!model.defineAt(0).known && !model.defineAt(lines.size() + 1).known);
    return 0;
}
