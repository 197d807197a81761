#ifndef OXERR_PARSERACCESS_H
#define OXERR_PARSERACCESS_H

#include "oxerrheaderwalk.h"

#include <oxerr/oxerrheaderfileparser.h>

// The converter offers no accessor to its catalogue. The tool (which shows
// whole catalogues and explains every line of a header) and the tests see it
// through this internal friend, which is never installed.
class OxErrParserAccess
{
public:
    static const OxErrModule& module(const OxErrHeaderFileParser& parser) { return parser.module; }
    static OxErrModule& module(OxErrHeaderFileParser& parser) { return parser.module; }
    static const QString& sourceFileName(const OxErrHeaderFileParser& parser)
    {
        return parser.sourceFileName;
    }
    /// parseHeaderFile() on an open device (a file read into memory, a pipe
    /// already read), named fileName; the observer is told every line.
    static bool parseHeader(OxErrHeaderFileParser& parser, QIODevice& device,
                            const QString& fileName, OxErrHeaderObserver* observer,
                            QString& errorMessage)
    {
        return oxErrParseHeader(parser.module, parser.sourceFileName, device, fileName, observer,
                                errorMessage);
    }
};

#endif // OXERR_PARSERACCESS_H
