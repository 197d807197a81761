/*
 * Reads the options on how findings are reported and answers, for each finding, whether it is
 * shown, how severe it is and which tag it carries. readFindingOptions walks the ordered arguments
 * and applyOption changes the FindingOptions for each, so a later option overrides an earlier one
 * about the same setting. Only -w comes from the parser, as its place does not matter. The same
 * object then serves severity, shows and kindTag, which look up a finding's settings by the name
 * of its kind.
 */
#include "findingoptions.h"

#include "command.h"
#include "findingkind.h"

#include <QtCore/QCommandLineParser>

namespace OxErrTool {
namespace {

const QString WerrorOption = QStringLiteral("werror");
const QString NoWarningsOption = QStringLiteral("w");
const QString MaxErrorsOption = QStringLiteral("max-errors");
// The parser wants option names without dashes, while applyOption compares arguments as they were
// typed, hence this second spelling.
const QLatin1String MaxErrorsLong("--max-errors");
const QLatin1String MaxErrorsGcc("-fmax-errors=");

const char WarningForms[] =
    "the -W options are -WKIND, -Wno-KIND, -Werror=KIND, -Wno-error=KIND, -Werror and -Wno-error";

bool readMaxErrors(const QString& spelling, const QString& value, FindingOptions& options,
                   QString& problem)
{
    bool ok = false;
    // The number is stored before it is checked, and toInt gives 0 for text such as "abc". After a
    // false return the options are therefore not to be used.
    options.maxErrors = value.toInt(&ok);
    if (ok && options.maxErrors >= 0)
        return true;
    problem = QStringLiteral("%1 takes a number of 0 or more, not '%2'").arg(spelling, value);
    return false;
}

// The warning kind a -W option names, or nullptr after saying why not.
const FindingKind* warningKind(const QString& name, const QString& argument, bool bareForm,
                               QString& problem)
{
    const FindingKind* kind = findingKind(name);
    if (!kind) {
        problem = QStringLiteral("unknown kind of finding '%1' in '%2'").arg(name, argument);
        // After a bare -W the word may be a mistyped form rather than a kind, so the message lists
        // the forms. It is appended after the first arg call, so that a %1 typed by the user is
        // not filled in.
        if (bareForm)
            problem += QStringLiteral(" (%1)").arg(QLatin1String(WarningForms));
        return nullptr;
    }
    if (kind->isError()) {
        problem = QStringLiteral("findings of kind '%1' are errors, which '%2' cannot change")
                      .arg(name, argument);
        return nullptr;
    }
    return kind;
}

// Applies one option as gcc does at its place on the command line.
bool applyOption(const QString& argument, const QString& value, FindingOptions& options,
                 QString& problem)
{
    // The forms without a kind have to be matched before the table below, where "-Werror" would be
    // read as -W with a kind named "error".
    if (argument == QLatin1String("--werror") || argument == QLatin1String("-Werror")) {
        options.warningsAsErrors = true;
        return true;
    }
    if (argument == QLatin1String("-Wno-error")) {
        // Only the general setting is undone; a kind raised by -Werror=KIND remains an error.
        options.warningsAsErrors = false;
        return true;
    }
    if (argument == MaxErrorsLong)
        return readMaxErrors(argument, value, options, problem);
    if (argument.startsWith(MaxErrorsLong + QLatin1Char('=')))
        return readMaxErrors(MaxErrorsLong, argument.mid(MaxErrorsLong.size() + 1), options,
                             problem);
    // The trailing "=" is cut off for the message: "-fmax-errors=x" is reported as "-fmax-errors
    // takes a number".
    if (argument.startsWith(MaxErrorsGcc))
        return readMaxErrors(argument.left(MaxErrorsGcc.size() - 1),
                             argument.mid(MaxErrorsGcc.size()), options, problem);
    if (!argument.startsWith(QLatin1String("-W"))) {
        problem =
            QStringLiteral("unknown option '%1' (the -f option is -fmax-errors=N)").arg(argument);
        return false;
    }
    struct Form
    {
        // setsShown tells whether the form touches visibility at all, and show is used only then.
        // AsAll as reporting means that the form leaves the kind's reporting alone.
        const char* prefix;
        bool show;
        bool setsShown;
        FindingOptions::Reporting reporting;
    };
    // Longest prefix first: -Wno-error=KIND is no -Wno-KIND.
    static const Form forms[] = {{"-Wno-error=", true, false, FindingOptions::Reporting::AsWarning},
                                 {"-Werror=", true, true, FindingOptions::Reporting::AsError},
                                 {"-Wno-", false, true, FindingOptions::Reporting::AsAll},
                                 {"-W", true, true, FindingOptions::Reporting::AsAll}};
    for (const Form& form : forms) {
        const QLatin1String prefix(form.prefix);
        if (!argument.startsWith(prefix))
            continue;
        const QString name = argument.mid(prefix.size());
        const FindingKind* kind = warningKind(name, argument, prefix.size() == 2, problem);
        if (!kind)
            return false;
        // A kind named for the first time gets the default setting here, shown and AsAll, before
        // the form changes its part of it.
        FindingOptions::KindSetting& setting = options.kinds[name];
        if (form.setsShown)
            setting.shown = form.show;
        // Visibility and reporting are kept apart: after -Werror=decimal -Wno-decimal -Wdecimal
        // the kind is shown again and still as an error.
        if (form.reporting != FindingOptions::Reporting::AsAll)
            setting.reporting = form.reporting;
        return true;
    }
    // The last form, "-W", fits every argument that passed the check above, so the loop has
    // returned before this point.
    return false;
}

} // namespace

Diagnostic::Severity FindingOptions::severity(const Diagnostic& finding) const
{
    if (finding.severity == Diagnostic::Error)
        return Diagnostic::Error;
    // value() gives the default setting for a kind that no option named, which leads to the
    // general rule below. With -Werror -Wno-error=decimal, a decimal finding stays a warning and
    // the other warnings become errors.
    switch (kinds.value(finding.kind).reporting) {
    case Reporting::AsError:
        return Diagnostic::Error;
    case Reporting::AsWarning:
        return Diagnostic::Warning;
    case Reporting::AsAll:
        break;
    }
    return warningsAsErrors ? Diagnostic::Error : Diagnostic::Warning;
}

bool FindingOptions::shows(const Diagnostic& finding) const
{
    // This tests the finding's own severity and not severity(), so a warning raised to an error
    // can still be silenced by -w or -Wno-KIND.
    if (finding.severity == Diagnostic::Error)
        return true;
    return showWarnings && kinds.value(finding.kind).shown;
}

QString FindingOptions::kindTag(const Diagnostic& finding) const
{
    if (finding.kind.isEmpty())
        return QString();
    // Only a raised warning gets the -Werror= form; an error by nature is tagged like a plain
    // warning, e.g. [-Wsuffix].
    if (finding.severity == Diagnostic::Warning && severity(finding) == Diagnostic::Error)
        return QStringLiteral("[-Werror=%1]").arg(finding.kind);
    return QStringLiteral("[-W%1]").arg(finding.kind);
}

QList<CommandOption> findingOptionList()
{
    return {QCommandLineOption(WerrorOption, QStringLiteral("Treat warnings as errors (-Werror).")),
            CommandOption::warningForm(QStringLiteral("-W[no-]KIND")),
            CommandOption::warningForm(QStringLiteral("-W[no-]error[=KIND]")),
            QCommandLineOption(NoWarningsOption,
                               QStringLiteral("Show no warning, whatever else is given (gcc's "
                                              "-w).")),
            QCommandLineOption(MaxErrorsOption,
                               QStringLiteral("Leave out the rest of a file's findings after N "
                                              "errors (default %1; 0 shows all); "
                                              "-fmax-errors=N is the same.")
                                   .arg(FindingOptions().maxErrors),
                               QStringLiteral("N"))};
}

QString findingOptionHelp()
{
    QString text = QStringLiteral(
        "Each finding ends with the name of its kind, e.g. [-Wdecimal]. The options\n"
        "about findings work as gcc's: -Wno-KIND silences the warnings of a kind\n"
        "(also under -Werror), -WKIND shows them again; -Werror=KIND shows them as\n"
        "errors, -Wno-error=KIND as warnings again (also under -Werror); -Werror (or\n"
        "--werror) makes every warning an error, -Wno-error undoes it. Whether a kind\n"
        "is shown and whether it is an error are set apart, each by the last option\n"
        "about it: -Werror=KIND -Wno-KIND silences KIND, -Wno-KIND -Werror=KIND shows\n"
        "it as an error. -w silences every warning wherever it stands, as gcc's -w\n"
        "does: -w -WKIND shows none. Errors cannot be silenced or made warnings.\n"
        "--max-errors N (or -fmax-errors=N) shows a file's findings in line order\n"
        "until N errors are shown and leaves out the rest with a note; warnings do not\n"
        "count. In one block, findings with the same cause are shown three times,\n"
        "then summed up in a note.\n"
        "Kinds (errors):");
    QString warnings = QStringLiteral("\nKinds (warnings):");
    // One pass fills both lists, errors going straight to the end of the text and warnings into
    // their own string, which is joined on last.
    for (const FindingKind& kind : findingKinds())
        (kind.isError() ? text : warnings) +=
            QStringLiteral("\n  %1%2")
                .arg(QString::fromLatin1(kind.name).leftJustified(20), QLatin1String(kind.about));
    return text + warnings;
}

bool isOrderedFindingOption(const QString& argument, bool& valueFollows)
{
    // Only the exact "--max-errors" takes the next argument; "--max-errors=5" carries its value
    // itself. Any -W or -f argument is accepted, however misspelt, so that applyOption can name
    // the mistake.
    valueFollows = argument == MaxErrorsLong;
    return valueFollows || argument == QLatin1String("--werror") ||
           argument.startsWith(MaxErrorsLong + QLatin1Char('=')) ||
           argument.startsWith(QLatin1String("-W")) || argument.startsWith(QLatin1String("-f"));
}

bool readFindingOptions(const Invocation& invocation, FindingOptions& options, QString& problem)
{
    // -w wins wherever it stands, so the parser may take it, also among
    // other short options ("-qw").
    options.showWarnings = !invocation.options.isSet(NoWarningsOption);
    const QStringList& arguments = invocation.findingArguments;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        bool valueFollows = false;
        isOrderedFindingOption(argument, valueFollows);
        // Stepping over the value keeps it from being read as an option: in "--max-errors 5
        // -Wno-decimal" the loop goes on at the third argument. With nothing after the option,
        // value() gives an empty string, which readMaxErrors refuses.
        const QString value = valueFollows ? arguments.value(++i) : QString();
        if (!applyOption(argument, value, options, problem))
            return false;
    }
    return true;
}

} // namespace OxErrTool
