// Arbitrary text as a header through fix: the diagnosis, the fixes of its
// findings made in each reading of decimal-looking values, the fixed header
// diagnosed again, and fixing until no fix is left done once for good.
// Fixing adds or removes no line, keeps a header without a fix made as it
// was, and grows it by at most a small multiple.

#include "fuzzsupport.h"
#include "headerdiagnosis.h"
#include "headerfixer.h"

#include <oxerr/oxerrheaderfileparser.h>

using namespace OxErrFuzz;
using namespace OxErrTool;

namespace {

// The longest replacement ("0x" and eight digits, the success word) for the
// shortest value it replaces ("1"), per line of the shortest define.
constexpr int GrowthFactor = 3;
constexpr int GrowthAllowance = 64;

int fixCount(const QList<Diagnostic>& findings)
{
    int count = 0;
    for (const Diagnostic& d : findings)
        count += d.fix.action != Fix::None;
    return count;
}

void checkFix(const QByteArray& content, const HeaderDiagnosis& diagnosis, ValueReading reading)
{
    // The reading of C's types goes with the decimal one.
    const FixChoices choices{reading, reading == ValueReading::Decimal};
    const FixedHeader fixed = fixHeader(content, diagnosis.diagnostics, choices);
    OXERR_FUZZ_CHECK(fixed.made >= 0 && fixed.unchosen >= 0 && fixed.skipped >= 0);
    OXERR_FUZZ_CHECK(fixed.made + fixed.unchosen + fixed.skipped + fixed.keptCMeaning <=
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
        fixHeaderCompletely(diagnosis, QStringLiteral("fuzz_errors.h"), choices, done);
    HeaderDiagnosis again;
    const FixedHeader refixed =
        fixHeaderCompletely(done, QStringLiteral("fuzz_errors.h"), choices, again);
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

    return 0;
}
