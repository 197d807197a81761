// Arbitrary text as a header through fix: the diagnosis, the fixes of its
// findings made in each reading of decimal-looking values, the fixed header
// diagnosed again, fixing until no fix is left done once for good, and the C
// value reader on every line. Fixing adds or
// removes no line, keeps a header without a fix made as it was, and grows it
// by at most a small multiple; the value reader's span lies in its line and
// a plain literal reads as the compiler reads it.

#include "cvalue.h"
#include "fuzzsupport.h"
#include "headerdiagnosis.h"
#include "headerfixer.h"

#include <oxerr/oxerrheaderfileparser.h>

#include <QtCore/QRegularExpression>

using namespace OxErrFuzz;
using namespace OxErrTool;

namespace {

// The longest replacement ("0x" and eight digits, the success word) for the
// shortest value it replaces ("1"), per line of the shortest define.
constexpr int GrowthFactor = 3;
constexpr int GrowthAllowance = 64;

void checkValue(const QString& line, int from)
{
    const CValue value = readCValue(line, from);
    if (value.length == 0 && !value.known)
        return;
    OXERR_FUZZ_CHECK(value.start >= from && value.length > 0);
    OXERR_FUZZ_CHECK(value.start + value.length <= line.size());
    if (!value.known)
        return;
    OXERR_FUZZ_CHECK(!value.negative);
    // A bare literal: the value a C compiler gives it.
    static const QRegularExpression literal(
        QStringLiteral("^(?:0[xX]([0-9a-fA-F]+)|(0[0-7]*)|([1-9][0-9]*))[uUlL]*$"));
    const QRegularExpressionMatch match = literal.match(line.midRef(value.start, value.length));
    if (!match.hasMatch())
        return;
    bool ok = false;
    quint64 expected = 0;
    if (match.capturedLength(1) > 0) {
        expected = match.captured(1).toULongLong(&ok, 16);
        OXERR_FUZZ_CHECK(!value.decimal);
    } else if (match.capturedLength(2) > 0) {
        expected = match.captured(2).toULongLong(&ok, 8);
        OXERR_FUZZ_CHECK(value.decimal);
    } else {
        expected = match.captured(3).toULongLong(&ok, 10);
        OXERR_FUZZ_CHECK(value.decimal);
    }
    OXERR_FUZZ_CHECK(ok && expected == value.value);
}

int fixCount(const QList<Diagnostic>& findings)
{
    int count = 0;
    for (const Diagnostic& d : findings)
        count += d.fix.action != Fix::None;
    return count;
}

void checkFix(const QByteArray& content, const HeaderDiagnosis& diagnosis, ValueReading reading)
{
    const FixedHeader fixed = fixHeader(content, diagnosis.diagnostics, FixChoices{reading});
    OXERR_FUZZ_CHECK(fixed.made >= 0 && fixed.unchosen >= 0 && fixed.skipped >= 0);
    OXERR_FUZZ_CHECK(fixed.made + fixed.unchosen + fixed.skipped <=
                     fixCount(diagnosis.diagnostics));
    if (reading != ValueReading::Unchosen)
        OXERR_FUZZ_CHECK(fixed.unchosen == 0);
    if (fixed.made == 0)
        OXERR_FUZZ_CHECK(fixed.content == content);
    OXERR_FUZZ_CHECK(fixed.content.size() <= GrowthFactor * content.size() + GrowthAllowance);
    // Lines move and change, but none comes or goes: a last line without a
    // break gets one where a line moves after it.
    const int breaks = fixed.content.count('\n') - content.count('\n');
    OXERR_FUZZ_CHECK(breaks == 0 || (breaks == 1 && !content.isEmpty() && !content.endsWith('\n')));

    // What fix writes, it reports on at its lines.
    OxErrHeaderFileParser check;
    const HeaderDiagnosis left =
        diagnoseHeaderText(fixed.content, QStringLiteral("fuzz_errors.h"), check);
    OXERR_FUZZ_CHECK(left.opened);
    OXERR_FUZZ_CHECK(left.content == fixed.content);
    const int lines = headerLines(fixed.content).size();
    for (const Diagnostic& d : left.diagnostics)
        OXERR_FUZZ_CHECK(d.line >= 0 && d.line <= lines);

    // Fixed until no fix is left, a header stays as it is when fixed again.
    HeaderDiagnosis done;
    const FixedHeader complete =
        fixHeaderCompletely(diagnosis, QStringLiteral("fuzz_errors.h"), FixChoices{reading}, done);
    HeaderDiagnosis again;
    const FixedHeader refixed =
        fixHeaderCompletely(done, QStringLiteral("fuzz_errors.h"), FixChoices{reading}, again);
    OXERR_FUZZ_CHECK(refixed.made == 0 && refixed.content == complete.content);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16))
        return 0;
    const QByteArray content = bytes(data, size);
    OxErrHeaderFileParser parser;
    const HeaderDiagnosis diagnosis =
        diagnoseHeaderText(content, QStringLiteral("fuzz_errors.h"), parser);
    OXERR_FUZZ_CHECK(diagnosis.opened);
    for (const ValueReading reading :
         {ValueReading::Unchosen, ValueReading::Hexadecimal, ValueReading::Decimal})
        checkFix(content, diagnosis, reading);

    // The value reader on every line, from its start and after a define's
    // name.
    for (const QByteArray& bytesOfLine : headerLines(content)) {
        const QString line = QString::fromUtf8(bytesOfLine);
        checkValue(line, 0);
        static const QRegularExpression define(QStringLiteral("^\\s*#\\s*define\\s+\\w+"));
        const QRegularExpressionMatch match = define.match(line);
        if (match.hasMatch())
            checkValue(line, match.capturedEnd());
    }
    return 0;
}
