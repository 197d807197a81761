#include "findingoptions.h"

#include "command.h"
#include "findingkind.h"

#include <QtCore/QCommandLineParser>

namespace OxErrTool {
namespace {

const QString WerrorOption = QStringLiteral("werror");
const QString MaxErrorsOption = QStringLiteral("max-errors");

// Takes "-Wno-KIND", "-Werror=KIND" or "-Werror".
bool readWarningOption(const QString& argument, FindingOptions& options, QString& problem)
{
    QString name;
    bool silence = false;
    if (argument == QLatin1String("-Werror")) {
        options.warningsAsErrors = true;
        return true;
    }
    if (argument.startsWith(QLatin1String("-Wno-"))) {
        name = argument.mid(5);
        silence = true;
    } else if (argument.startsWith(QLatin1String("-Werror="))) {
        name = argument.mid(8);
    } else {
        problem = QStringLiteral("unknown option '%1' (the -W options are -Wno-KIND, "
                                 "-Werror=KIND and -Werror)")
                      .arg(argument);
        return false;
    }
    const FindingKind* kind = findingKind(name);
    if (!kind) {
        problem = QStringLiteral("unknown kind of finding '%1' in '%2'").arg(name, argument);
        return false;
    }
    if (kind->isError()) {
        problem = QStringLiteral("findings of kind '%1' are errors, which '%2' cannot change")
                      .arg(name, argument);
        return false;
    }
    (silence ? options.silenced : options.promoted).insert(name);
    return true;
}

} // namespace

Diagnostic::Severity FindingOptions::severity(const Diagnostic& finding) const
{
    if (finding.severity == Diagnostic::Warning &&
        (warningsAsErrors || promoted.contains(finding.kind)))
        return Diagnostic::Error;
    return finding.severity;
}

bool FindingOptions::shows(const Diagnostic& finding) const
{
    if (severity(finding) == Diagnostic::Error)
        return true;
    return showWarnings && !silenced.contains(finding.kind);
}

QString FindingOptions::kindTag(const Diagnostic& finding) const
{
    if (finding.kind.isEmpty())
        return QString();
    if (finding.severity == Diagnostic::Warning && severity(finding) == Diagnostic::Error)
        return QStringLiteral("[-Werror=%1]").arg(finding.kind);
    return QStringLiteral("[-W%1]").arg(finding.kind);
}

QList<CommandOption> findingOptionList()
{
    return {QCommandLineOption(WerrorOption, QStringLiteral("Treat warnings as errors.")),
            CommandOption::warningForm(QStringLiteral("-Wno-KIND")),
            CommandOption::warningForm(QStringLiteral("-Werror=KIND")),
            QCommandLineOption(MaxErrorsOption,
                               QStringLiteral("Show at most N findings per file (default %1; 0 "
                                              "shows all).")
                                   .arg(FindingOptions().maxFindings),
                               QStringLiteral("N"))};
}

QString findingOptionHelp()
{
    QString text =
        QStringLiteral("Each finding ends with the name of its kind, e.g. [-Wdecimal]. -Wno-KIND\n"
                       "silences the warnings of a kind, -Werror=KIND makes them errors, -Werror\n"
                       "(or --werror) makes every warning an error. In one block, findings with\n"
                       "the same cause are shown three times, then summed up in a note.\n"
                       "Kinds (errors):");
    QString warnings = QStringLiteral("\nKinds (warnings):");
    for (const FindingKind& kind : findingKinds())
        (kind.isError() ? text : warnings) +=
            QStringLiteral("\n  %1%2")
                .arg(QString::fromLatin1(kind.name).leftJustified(20), QLatin1String(kind.about));
    return text + warnings;
}

bool readFindingOptions(const Invocation& invocation, FindingOptions& options, QString& problem)
{
    options.warningsAsErrors = invocation.options.isSet(WerrorOption);
    if (invocation.options.isSet(MaxErrorsOption)) {
        bool ok = false;
        options.maxFindings = invocation.options.value(MaxErrorsOption).toInt(&ok);
        if (!ok || options.maxFindings < 0) {
            problem = QStringLiteral("--max-errors takes a number of 0 or more, not '%1'")
                          .arg(invocation.options.value(MaxErrorsOption));
            return false;
        }
    }
    for (const QString& argument : invocation.warningOptions) {
        if (!readWarningOption(argument, options, problem))
            return false;
    }
    return true;
}

} // namespace OxErrTool
