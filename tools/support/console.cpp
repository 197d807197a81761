/*
 * Writes the tool's messages to standard error and keeps them in step with the data on standard
 * output. Both streams are buffered, so each message flushes the output first and itself
 * afterwards. Diagnostics also pass through countFinding, whose two totals findingCounts later
 * puts into words; plain messages and usage errors are not counted.
 */
#include "console.h"
#include "displaytext.h"

#include <cstdio>

namespace OxErrTool {

Console::Console() : m_out(stdout), m_err(stderr) {}

// Flushes explicitly to keep data before messages: members are destroyed in reverse order, which
// would take m_err first.
Console::~Console()
{
    m_out.flush();
    m_err.flush();
}

void Console::message(const QString& text)
{
    // Keep the two streams in the order in which things happened.
    m_out.flush();
    m_err << "oxerr: " << displayText(text) << '\n';
    m_err.flush();
}

void Console::commandMessage(const QString& command, const QString& text)
{
    m_out.flush();
    m_err << "oxerr " << command << ": " << displayText(text) << '\n';
    m_err.flush();
}

void Console::diagnostic(const QString& file, int line, const QString& severity,
                         const QString& text)
{
    diagnostic(file, line, 0, severity, text);
}

void Console::diagnostic(const QString& file, int line, int column, const QString& severity,
                         const QString& text)
{
    countFinding(severity);
    m_out.flush();
    m_err << displayText(file);
    if (line > 0) {
        m_err << ':' << line;
        if (column > 0)
            m_err << ':' << column;
    }
    m_err << ": " << severity << ": " << displayText(text) << '\n';
    m_err.flush();
}

// The match is exact and case-sensitive; another severity, such as "note", leaves both totals
// unchanged.
void Console::countFinding(const QString& severity)
{
    if (severity == QLatin1String("error"))
        ++m_errors;
    else if (severity == QLatin1String("warning"))
        ++m_warnings;
}

// A total of zero is left out rather than written as "0 warnings", and 1 takes the singular.
QString Console::findingCounts() const
{
    const auto count = [](int n, const char* one, const char* many) {
        return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
    };
    if (m_errors > 0 && m_warnings > 0)
        return count(m_errors, "error", "errors") + QStringLiteral(" and ") +
               count(m_warnings, "warning", "warnings");
    if (m_errors > 0)
        return count(m_errors, "error", "errors");
    if (m_warnings > 0)
        return count(m_warnings, "warning", "warnings");
    return QString();
}

// Returns the status so that a caller can report and leave in one statement. An empty command
// means the problem lies outside a sub-command, and the hint then points to the general help.
Status Console::usageError(const QString& command, const QString& problem)
{
    m_out.flush();
    if (command.isEmpty())
        m_err << "oxerr: " << displayText(problem) << " (see 'oxerr --help')\n";
    else
        m_err << "oxerr " << command << ": " << displayText(problem) << " (see 'oxerr help "
              << command << "')\n";
    m_err.flush();
    return UsageError;
}

} // namespace OxErrTool
