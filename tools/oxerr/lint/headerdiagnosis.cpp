/*
 * Reads one header through the parser and turns what the linter gathered on the way into a single
 * sorted list of findings, which can be asked for errors or warnings and printed. diagnoseHeader()
 * opens the input, hands a HeaderLinter to the parse, lets it finish, and only then copies its
 * findings. An input that does not open ends the work at once, with that one error in the list.
 */
#include "headerdiagnosis.h"

#include "console.h"
#include "inputfile.h"

#include "header/oxerrparseraccess.h"

#include <oxerr/oxerrheaderfileparser.h>

#include <algorithm>
#include <limits>

namespace OxErrTool {

bool HeaderDiagnosis::hasErrors() const
{
    return std::any_of(diagnostics.begin(), diagnostics.end(),
                       [](const Diagnostic& d) { return d.severity == Diagnostic::Error; });
}

bool HeaderDiagnosis::hasWarnings() const
{
    return std::any_of(diagnostics.begin(), diagnostics.end(),
                       [](const Diagnostic& d) { return d.severity == Diagnostic::Warning; });
}

void HeaderDiagnosis::report(Console& console, const QString& file, bool showWarnings,
                             bool warningsAsErrors) const
{
    for (const Diagnostic& d : diagnostics) {
        // Errors are written whatever the flags say. warningsAsErrors changes only the printed
        // word: the stored severity stays Warning, so hasErrors() does not count such a finding.
        if (d.severity == Diagnostic::Error)
            console.diagnostic(file, d.line, QStringLiteral("error"), d.text);
        else if (showWarnings)
            console.diagnostic(
                file, d.line,
                warningsAsErrors ? QStringLiteral("error") : QStringLiteral("warning"), d.text);
    }
}

HeaderDiagnosis diagnoseHeader(InputFile& input, OxErrHeaderFileParser& parser)
{
    HeaderDiagnosis result;
    QString reason;
    if (!input.open(reason)) {
        result.diagnostics.append(Diagnostic{Diagnostic::Error, 0, reason});
        return result;
    }
    result.opened = true;
    HeaderLinter linter;
    // The linter words the parser's failures itself, at their lines.
    QString parserMessage;
    result.parsed = OxErrParserAccess::parseHeader(parser, input.device(), input.parseName(),
                                                   &linter, parserMessage);
    // Has to come before diagnostics() is copied, or findings added at the end would be lost.
    linter.finish(result.parsed, parser.isValid());
    result.diagnostics = linter.diagnostics();
    // The one stop that no line explains.
    if (!result.parsed && !linter.stopped())
        result.diagnostics.append(
            Diagnostic{Diagnostic::Error, 0,
                       QStringLiteral("not enough memory to read the header; reading stopped")});

    std::stable_sort(result.diagnostics.begin(), result.diagnostics.end(),
                     [](const Diagnostic& a, const Diagnostic& b) {
                         const auto order = [](int line) {
                             return line > 0 ? line : std::numeric_limits<int>::max();
                         };
                         return order(a.line) < order(b.line);
                     });
    return result;
}

} // namespace OxErrTool
