#ifndef OXERR_TOOL_HEADERDIAGNOSIS_H
#define OXERR_TOOL_HEADERDIAGNOSIS_H

#include "headerlinter.h"

class OxErrHeaderFileParser;

namespace OxErrTool {

class Console;
class InputFile;

/// Everything the tool has to say about one header: the faults that make it
/// unusable (errors) and those the parser accepts silently (warnings).
struct HeaderDiagnosis
{
    /// In line order; findings without a line come last.
    QList<Diagnostic> diagnostics;
    /// The parser's own result: false when the file could not be opened or
    /// its module code did not convert.
    bool parsed = false;
    /// Whether the file could be read at all.
    bool opened = false;

    bool hasErrors() const;
    bool hasWarnings() const;
    /// Writes the findings in the compiler form FILE:LINE: SEVERITY: TEXT.
    /// warningsAsErrors reports warnings as errors; showWarnings false leaves
    /// them out.
    void report(Console& console, const QString& file, bool showWarnings,
                bool warningsAsErrors) const;
};

/// Parses the header into parser, once, and gathers the findings about each
/// of its lines on the way.
HeaderDiagnosis diagnoseHeader(InputFile& input, OxErrHeaderFileParser& parser);

} // namespace OxErrTool

#endif // OXERR_TOOL_HEADERDIAGNOSIS_H
