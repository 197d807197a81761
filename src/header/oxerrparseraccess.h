#ifndef OXERR_PARSERACCESS_H
#define OXERR_PARSERACCESS_H

#include <oxerr/oxerrheaderfileparser.h>

// The converter offers no accessor to its catalogue. The tool (which shows
// whole catalogues) and the tests see it through this internal friend, which
// is never installed.
class OxErrParserAccess
{
public:
    static const OxErrModule& module(const OxErrHeaderFileParser& parser) { return parser.module; }
    static OxErrModule& module(OxErrHeaderFileParser& parser) { return parser.module; }
    static const QString& sourceFileName(const OxErrHeaderFileParser& parser)
    {
        return parser.sourceFileName;
    }
};

#endif // OXERR_PARSERACCESS_H
