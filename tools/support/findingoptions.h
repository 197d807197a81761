#ifndef OXERR_TOOL_FINDINGOPTIONS_H
#define OXERR_TOOL_FINDINGOPTIONS_H

#include "command.h"
#include "diagnostic.h"

#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QStringList>

namespace OxErrTool {

struct Invocation;

/// How a command reports the findings about headers, as its command line
/// asks: --werror, -Werror=KIND, -Wno-KIND, --max-errors N.
struct FindingOptions
{
    bool warningsAsErrors = false;
    QSet<QString> promoted;
    QSet<QString> silenced;
    /// Findings shown per file before the rest is left out; 0 shows all.
    int maxFindings = 20;
    bool showWarnings = true;

    /// The severity a finding is reported with; whether it is reported at all.
    Diagnostic::Severity severity(const Diagnostic& finding) const;
    bool shows(const Diagnostic& finding) const;
    /// "[-Wdecimal]", or "[-Werror=decimal]" for a warning made an error.
    QString kindTag(const Diagnostic& finding) const;
};

/// --werror, the -W forms and --max-errors, for the commands that report
/// findings.
QList<CommandOption> findingOptionList();
/// The help's paragraph on -W options and the kinds.
QString findingOptionHelp();

/// Reads the options of invocation; false with problem set for a wrong one.
bool readFindingOptions(const Invocation& invocation, FindingOptions& options, QString& problem);

} // namespace OxErrTool

#endif // OXERR_TOOL_FINDINGOPTIONS_H
