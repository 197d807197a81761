// Arbitrary text as an annotated error header: parsing and recognition, then
// the write-back of the decoded catalogue as a header and as a compiled file.

#include "fuzzsupport.h"
#include "header/oxerrparseraccess.h"

#include <oxerr/oxerrheaderfileparser.h>

using namespace OxErrFuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = scratchPath(QStringLiteral("fuzz_errors.h"));
    writeFile(path, bytes(data, size));

    OxErrHeaderFileParser parser;
    QString message;
    parser.parseHeaderFile(path, message);
    parser.isErrorHeaderFile(path);
    const OxErrModule& module = OxErrParserAccess::module(parser);

    // The compiled form of whatever was parsed reads back to the same
    // catalogue; the regenerated header, when written, parses again.
    checkCompiledCopy(parser);
    parseHeaderCopy(parser);

    // Naming parses into a used converter and records the header's name.
    const QString baseName = parser.outputFileBaseName(path);
    OXERR_FUZZ_CHECK(baseName.size() == 10 && baseName.startsWith(QLatin1String("0x")));
    OXERR_FUZZ_CHECK(module.headerBaseName == QLatin1String("fuzz_errors"));
    return 0;
}
