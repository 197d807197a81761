#ifndef OXERR_TOOL_HEADERDIAGNOSIS_H
#define OXERR_TOOL_HEADERDIAGNOSIS_H

#include "findingoptions.h"
#include "headerlines.h"
#include "headerlinter.h"

#include <QtCore/QByteArray>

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
    /// The header as read, for fixing it.
    QByteArray content;

    bool hasErrors() const;
    /// Whether the file has any "//**" marker line.
    bool annotated() const;
    bool hasWarnings() const;
    /// Whether a finding is an error as options report it.
    bool fails(const FindingOptions& options) const;
    /// Writes the findings in the compiler form FILE:LINE:COL: SEVERITY: TEXT,
    /// grouped and limited as options say.
    void report(Console& console, const QString& file, const FindingOptions& options) const;
    /// The same with the default options: warningsAsErrors reports warnings
    /// as errors; showWarnings false leaves them out.
    void report(Console& console, const QString& file, bool showWarnings,
                bool warningsAsErrors) const;
};

/// The text of a finding as reported: its words, the advice of its fix, and
/// its kind's name.
QString findingText(const Diagnostic& finding, const FindingOptions& options);

/// Parses the header into parser, once, and gathers the findings about each
/// of its lines on the way.
HeaderDiagnosis diagnoseHeader(InputFile& input, OxErrHeaderFileParser& parser);

/// The same for a header held in memory, named name.
HeaderDiagnosis diagnoseHeaderText(const QByteArray& content, const QString& name,
                                   OxErrHeaderFileParser& parser);

} // namespace OxErrTool

#endif // OXERR_TOOL_HEADERDIAGNOSIS_H
