#ifndef OXERR_TOOL_HEADERDIAGNOSIS_H
#define OXERR_TOOL_HEADERDIAGNOSIS_H

#include "headerlinter.h"

class OxErrHeaderFileParser;

namespace OxErrTool {

class Console;

/// Everything the tool has to say about one header: the faults that make it
/// unusable (errors) and those the parser accepts silently (warnings).
struct HeaderDiagnosis
{
    /// In line order; findings without a line come last.
    QList<Diagnostic> diagnostics;
    /// The parser's own result: false when the file could not be opened or
    /// its module code did not convert.
    bool parsed = false;

    bool hasErrors() const;
    bool hasWarnings() const;
    /// Writes the findings in the compiler form FILE:LINE: SEVERITY: TEXT.
    /// warningsAsErrors reports warnings as errors; showWarnings false leaves
    /// them out.
    void report(Console& console, const QString& file, bool showWarnings,
                bool warningsAsErrors) const;
};

/// Parses the header into parser and lints it. Every message of the parser
/// is an error, at its line where the linter places it; so is a header
/// without a usable module code.
HeaderDiagnosis diagnoseHeader(const QString& path, OxErrHeaderFileParser& parser);
/// The same with a parser of its own, for a caller that needs only the findings.
HeaderDiagnosis diagnoseHeader(const QString& path);

} // namespace OxErrTool

#endif // OXERR_TOOL_HEADERDIAGNOSIS_H
