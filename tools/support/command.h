#ifndef OXERR_TOOL_COMMAND_H
#define OXERR_TOOL_COMMAND_H

#include <QtCore/QCommandLineOption>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

QT_BEGIN_NAMESPACE
class QCommandLineParser;
QT_END_NAMESPACE

namespace OxErrTool {

class Console;

/// Exit status of the tool.
enum Status
{
    Success = 0,    ///< everything was done
    InputError = 1, ///< an input has errors, or a looked-up code is unknown
    UsageError = 2, ///< the command line is wrong
    Stopped = 2     ///< the command could not go on (memory ran out)
};

/// What a command found on its command line: the parsed options and the
/// positional arguments in their order.
struct Invocation
{
    const QCommandLineParser& options;
    QStringList arguments;
    /// The options about findings whose order counts (-W and -f options,
    /// --werror, --max-errors with its value), as given and in their order,
    /// for the commands that take them (see findingoptions.h).
    QStringList findingArguments;
};

/// One entry of a command's option table: an option the parser takes, or a
/// -W form that is taken out before the parser sees the command line; and
/// how the usage line shows it. The parser, the usage line, the help and the
/// manual page are all made from the one table.
class CommandOption
{
public:
    /// An option shown as "[-o DIR]" or "[--json]": its first name and value.
    /// Not explicit, so that a table lists plain options as they are.
    CommandOption(const QCommandLineOption& option);
    /// A -W form such as "-Wno-KIND", shown in the usage line only: its
    /// kinds are explained in the command's description.
    static CommandOption warningForm(const QString& form);

    /// Shown without brackets: the command fails without it.
    CommandOption& required();
    /// Shown with "...": it may be given more than once.
    CommandOption& repeatable();
    /// Shown in one bracket with the entry before it ("[--json | --format
    /// FORMAT]"): the two exclude each other.
    CommandOption& excludesPrevious();
    /// The value as the usage line shows it, where it says more than the
    /// option's value name ("DIR|-", "FILE.html").
    CommandOption& shownAs(const QString& value);

    /// The option the parser takes; null for a -W form.
    const std::optional<QCommandLineOption>& option() const { return m_option; }
    bool isWarningForm() const { return !m_option; }
    bool isRequired() const { return m_required; }
    bool isRepeatable() const { return m_repeatable; }
    bool excludesPreviousEntry() const { return m_excludesPrevious; }
    /// "-o DIR", "--keep-going", "-Wno-KIND".
    QString usageText() const;

private:
    CommandOption() = default;

    std::optional<QCommandLineOption> m_option;
    QString m_warningForm;
    QString m_shownValue;
    bool m_required = false;
    bool m_repeatable = false;
    bool m_excludesPrevious = false;
};

/// One positional argument of a command, as its usage line shows it.
struct CommandArgument
{
    QString name;
    /// Shown with "...": any number of them (at least one unless optional).
    bool repeatable = false;
    /// Shown in brackets: the command runs without it.
    bool optional = false;
    /// What may stand instead of it, such as "-" for standard input.
    QString alternative;

    /// Exactly one: "OLD".
    static CommandArgument single(const QString& name);
    /// One or more: "HEADER...".
    static CommandArgument oneOrMore(const QString& name);
    /// None or more, or the alternative: "[SOURCE...]", "[FILE...|-]".
    static CommandArgument anyNumber(const QString& name, const QString& alternative = QString());
};

/// One sub-command of the tool. Each command's function fills in the fields
/// by name.
struct Command
{
    QString name;
    /// One line for the command list of "oxerr --help".
    QString summary;
    /// Further paragraphs for "oxerr help COMMAND".
    QString description;
    /// In the order of the usage line and of the help's option list.
    QList<CommandOption> options;
    /// The positional arguments in their order; a command without one takes
    /// none.
    QList<CommandArgument> arguments;
    /// Whether a lone negative number ("-42") is an argument, not an option.
    bool takesNegativeNumbers = false;
    Status (*run)(const Invocation& invocation, Console& console) = nullptr;

    /// Whether the options about findings ("-Wno-decimal", "--werror") are
    /// taken in their order: the table holds a -W form.
    bool takesWarningOptions() const;
    /// Fewest positional arguments the command accepts.
    int minArguments() const;
    /// The arguments that must be given, for the message when they are
    /// missing ("OLD and NEW").
    QString requiredArgumentNames() const;
};

} // namespace OxErrTool

#endif // OXERR_TOOL_COMMAND_H
