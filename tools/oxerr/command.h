#ifndef OXERR_TOOL_COMMAND_H
#define OXERR_TOOL_COMMAND_H

#include <QtCore/QCommandLineOption>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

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
    /// The -W options (-Wno-KIND, -Werror=KIND), for commands that take them.
    QStringList warningOptions;
};

/// One sub-command of the tool. Each command's function fills in the fields
/// by name.
struct Command
{
    QString name;
    /// Shown after the command's name in its usage line, e.g. "[-o DIR] HEADER...".
    QString syntax;
    /// One line for the command list of "oxerr --help".
    QString summary;
    /// Further paragraphs for "oxerr help COMMAND".
    QString description;
    QList<QCommandLineOption> options;
    /// Fewest positional arguments the command accepts.
    int minArguments = 0;
    /// Name of the positional argument, for the message when one is missing;
    /// a command without one takes no positional argument.
    QString argumentName;
    /// Whether a lone negative number ("-42") is an argument, not an option.
    bool takesNegativeNumbers = false;
    /// Whether -W options ("-Wno-decimal") are taken as they are written.
    bool takesWarningOptions = false;
    Status (*run)(const Invocation& invocation, Console& console) = nullptr;
};

Command compileCommand();
Command decompileCommand();
Command checkCommand();
Command fixCommand();
Command dumpCommand();
Command lookupCommand();
Command listCommand();
Command diffCommand();
Command docCommand();
Command annotateCommand();
Command findCommand();
Command tsCommand();

/// Every command, in the order "oxerr --help" lists them.
QList<Command> allCommands();

/// Runs the tool on its whole command line (the program name first).
Status run(const QStringList& commandLine, Console& console);

} // namespace OxErrTool

#endif // OXERR_TOOL_COMMAND_H
