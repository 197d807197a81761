/*
 * Combines two readings of one header into a single sorted list of findings. The library's parser
 * decides whether the header is usable, but its message has no line; the linter then walks the
 * same file and supplies lines and warnings. diagnoseHeader() merges the two without repeating a
 * failure that both found, and adds errors for a reading that stopped early or a missing module
 * code.
 */
#include "headerdiagnosis.h"

#include "console.h"

#include <oxerr/oxerrheaderfileparser.h>

#include <QtCore/QFile>
#include <QtCore/QTextStream>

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

// An error is printed whatever the flags say. warningsAsErrors changes only the word printed, so
// it has no effect while showWarnings is false, and hasErrors() still does not count warnings.
void HeaderDiagnosis::report(Console& console, const QString& file, bool showWarnings,
                             bool warningsAsErrors) const
{
    for (const Diagnostic& d : diagnostics) {
        if (d.severity == Diagnostic::Error)
            console.diagnostic(file, d.line, QStringLiteral("error"), d.text);
        else if (showWarnings)
            console.diagnostic(
                file, d.line,
                warningsAsErrors ? QStringLiteral("error") : QStringLiteral("warning"), d.text);
    }
}

HeaderDiagnosis diagnoseHeader(const QString& path)
{
    OxErrHeaderFileParser parser;
    return diagnoseHeader(path, parser);
}

HeaderDiagnosis diagnoseHeader(const QString& path, OxErrHeaderFileParser& parser)
{
    HeaderDiagnosis result;
    QString message;
    const bool parsed = parser.parseHeaderFile(path, message);
    result.parsed = parsed;

    QFile file(path);
    // Returns with this one error, so the parser's message and the checks below do not report the
    // same unreadable file again.
    if (!file.open(QIODevice::ReadOnly)) {
        result.diagnostics.append(Diagnostic{Diagnostic::Error, 0, file.errorString()});
        return result;
    }
    QTextStream stream(&file);
    HeaderLinter linter(path);
    linter.lint(stream);
    // This assignment replaces the whole list, so the findings of the parser can be appended only
    // after it.
    result.diagnostics = linter.diagnostics();

    // The parser keeps the message of its last failure. Where the linter
    // placed that failure, its line is known; otherwise it stands unlocated.
    if (!message.isEmpty() && message != linter.lastParserMessage())
        result.diagnostics.append(Diagnostic{Diagnostic::Error, 0, message});
    // When the linter stopped, it has already reported the module code that did not convert, and
    // this general message would repeat it.
    if (!parsed && !linter.stopped())
        result.diagnostics.append(Diagnostic{
            Diagnostic::Error, 0, QStringLiteral("the parser stopped before the end of the file")});
    // A line above 0 means that the linter met a module-code marker, so the code itself is at
    // fault and not its absence.
    if (parsed && !parser.isValid()) {
        if (linter.moduleCodeLine() > 0)
            result.diagnostics.append(
                Diagnostic{Diagnostic::Error, linter.moduleCodeLine(),
                           QStringLiteral("module code 0 gives no valid module")});
        else
            result.diagnostics.append(
                Diagnostic{Diagnostic::Error, 0,
                           QStringLiteral("no module code (the header has no '//**ModuleCode:' "
                                          "marker)")});
    }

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
