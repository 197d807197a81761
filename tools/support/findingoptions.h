#ifndef OXERR_TOOL_FINDINGOPTIONS_H
#define OXERR_TOOL_FINDINGOPTIONS_H

#include "command.h"
#include "diagnostic.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QStringList>

namespace OxErrTool {

struct Invocation;

/// How a command reports the findings about headers, as its command line
/// asks. As in gcc, whether a kind of warning is shown and whether it is an
/// error are two settings of their own, each set by the last option about
/// it: -WKIND and -Wno-KIND set the first, -Wno-error=KIND the second,
/// -Werror=KIND both (it shows the kind as an error).
struct FindingOptions
{
    /// How a kind of warning is reported.
    enum class Reporting
    {
        /// As -Werror (or -Wno-error) says for every warning.
        AsAll,
        /// As an error (-Werror=KIND).
        AsError,
        /// As a warning, also under -Werror (-Wno-error=KIND).
        AsWarning
    };
    struct KindSetting
    {
        bool shown = true;
        Reporting reporting = Reporting::AsAll;
    };

    /// -Werror or --werror, the last of them and -Wno-error.
    bool warningsAsErrors = false;
    /// False with -w: no warning is shown, whatever the other options say.
    bool showWarnings = true;
    /// The settings of the warning kinds that options named, by name.
    QHash<QString, KindSetting> kinds;
    /// Errors shown per file before the rest is left out; 0 shows all.
    int maxErrors = 20;

    /// The severity a finding is reported with; whether it is reported at all.
    Diagnostic::Severity severity(const Diagnostic& finding) const;
    bool shows(const Diagnostic& finding) const;
    /// "[-Wdecimal]", or "[-Werror=decimal]" for a warning made an error.
    QString kindTag(const Diagnostic& finding) const;
};

/// The options about findings for the commands that report them: --werror,
/// the -W forms, -w and --max-errors.
QList<CommandOption> findingOptionList();
/// The help's paragraph on these options and the kinds.
QString findingOptionHelp();

/// Whether argument is an option about findings that is read in its place on
/// the command line (see Invocation::findingArguments): a -W or -f option,
/// --werror or --max-errors; valueFollows tells whether the next argument is
/// its value.
bool isOrderedFindingOption(const QString& argument, bool& valueFollows);

/// Reads the options of invocation; false with problem set for a wrong one.
bool readFindingOptions(const Invocation& invocation, FindingOptions& options, QString& problem);

} // namespace OxErrTool

#endif // OXERR_TOOL_FINDINGOPTIONS_H
