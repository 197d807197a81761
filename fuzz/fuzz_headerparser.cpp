// Arbitrary text as an annotated error header: parsing and recognition, then
// the write-back of the decoded catalogue as a header and as a compiled file.

#include "fuzzsupport.h"
#include "header/oxerrheaderwriter.h"
#include "header/oxerrparseraccess.h"
#include "model/oxerrcodelayout.h"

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
    // catalogue.
    checkCompiledCopy(parser);
    // The regenerated header parses back to the same catalogue. A header has
    // one spelling for a null and an empty text, and no line for the name,
    // symbol and code of the global sub-module (key 0): a sub-module filed
    // there under its own comes back with the global one's, so those three
    // fields are left out of the comparison. Of sub-modules that share a
    // symbol, the first takes every error block of that symbol: such a
    // catalogue has no header of its own.
    OxErrModule reparsed;
    if (parseHeaderCopy(parser, &reparsed) &&
        OxErrHeaderWriter::findSharedErrorBlock(module).isNull()) {
        OxErrModule expected = withNullsAsEmpty(module);
        reparsed = withNullsAsEmpty(reparsed);
        reparsed.headerBaseName = expected.headerBaseName;
        const auto global = expected.subModules.find(OxErrCode::GlobalSubModuleKey);
        const auto reparsedGlobal = reparsed.subModules.find(OxErrCode::GlobalSubModuleKey);
        if (global != expected.subModules.end() && reparsedGlobal != reparsed.subModules.end()) {
            reparsedGlobal->name = global->name;
            reparsedGlobal->symbol = global->symbol;
            reparsedGlobal->code = global->code;
        }
        OXERR_FUZZ_CHECK(encode(reparsed) == encode(expected));
    }

    // Naming parses into a used converter and records the header's name.
    const QString baseName = parser.outputFileBaseName(path);
    OXERR_FUZZ_CHECK(baseName.size() == 10 && baseName.startsWith(QLatin1String("0x")));
    OXERR_FUZZ_CHECK(module.headerBaseName == QLatin1String("fuzz_errors"));
    return 0;
}
