#ifndef OXERR_TOOL_CONSOLE_H
#define OXERR_TOOL_CONSOLE_H

#include "command.h"

#include <QtCore/QTextStream>

namespace OxErrTool {

/// Where the tool speaks: data to standard output, messages to standard error.
/// Every file name and text of a message is shown with its control
/// characters escaped (see displaytext.h): one message is one line.
class Console
{
public:
    Console();
    ~Console();

    QTextStream& out() { return m_out; }

    /// "oxerr: TEXT" on standard error.
    void message(const QString& text);
    /// "oxerr COMMAND: TEXT" on standard error.
    void commandMessage(const QString& command, const QString& text);
    /// "FILE:LINE: SEVERITY: TEXT", without ":LINE" when line is 0.
    void diagnostic(const QString& file, int line, const QString& severity, const QString& text);
    /// "FILE:LINE:COLUMN: SEVERITY: TEXT", without ":COLUMN" when column is 0.
    void diagnostic(const QString& file, int line, int column, const QString& severity,
                    const QString& text);
    /// Counts a finding that is not shown (grouped or left out) as one of
    /// the errors or warnings.
    void countFinding(const QString& severity);
    /// The errors and warnings written so far, e.g. "2 errors and 1 warning";
    /// a null string when there were none.
    QString findingCounts() const;
    /// One line on standard error: what is wrong with the command line and
    /// where to read about it. Returns UsageError.
    Status usageError(const QString& command, const QString& problem);

private:
    QTextStream m_out;
    QTextStream m_err;
    int m_errors = 0;
    int m_warnings = 0;
};

} // namespace OxErrTool

#endif // OXERR_TOOL_CONSOLE_H
