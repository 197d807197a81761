#include "dispatch.h"

#include "commandtable.h"
#include "commandusage.h"
#include "console.h"
#include "findingoptions.h"
#include "locations.h"
#include "toolversion.h"

#include <oxerr/oxerrversion.h>

#include <QtCore/QCommandLineParser>

#include <algorithm>
#include <cstdio>
#include <new>

namespace OxErrTool {
namespace {

// A lone negative number such as "-2144337919" is a code to look up, but the
// option parser would take it for the short options 2, 1, 4...: it is carried
// through the parser behind a private-use character and restored afterwards.
const QChar NegativeMark(0xE000);

bool isNegativeNumber(const QString& argument)
{
    // The length test keeps a lone "-" out, which all_of would accept because it finds no
    // character to refuse. "-12" passes; "-1a" and "--" do not.
    if (argument.size() < 2 || argument.at(0) != QLatin1Char('-'))
        return false;
    return std::all_of(argument.begin() + 1, argument.end(),
                       [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

// "-o" and "--list" for the options that take the next argument as their
// value.
QStringList valueOptionNames(const QList<QCommandLineOption>& options)
{
    QStringList names;
    for (const QCommandLineOption& option : options) {
        if (option.valueName().isEmpty())
            continue;
        for (const QString& name : option.names())
            names << (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
    }
    return names;
}

QStringList protectNegativeNumbers(const QStringList& arguments,
                                   const QList<QCommandLineOption>& options)
{
    const QStringList valueOptions = valueOptionNames(options);
    QStringList result;
    bool optionsEnded = false;
    for (const QString& argument : arguments) {
        const bool isValue = !result.isEmpty() && valueOptions.contains(result.last());
        if (!optionsEnded && !isValue && isNegativeNumber(argument))
            result << NegativeMark + argument.mid(1);
        else
            result << argument;
        if (argument == QLatin1String("--") && !isValue)
            optionsEnded = true;
    }
    return result;
}

QStringList restoreNegativeNumbers(QStringList arguments)
{
    for (QString& argument : arguments) {
        if (argument.startsWith(NegativeMark))
            argument = QLatin1Char('-') + argument.mid(1);
    }
    return arguments;
}

// "-Wno-decimal" would read as the short options W, n, o..., and the options
// about findings act in their order, the last about a kind winning (-Wno-error
// after --werror undoes it): they are taken out, in order, before the parser
// sees the command line. The value of another option ("-o -Wx") stays, and so
// does everything after "--". --max-errors without a value is left to the
// parser, which says that its value is missing.
QStringList takeFindingOptions(QStringList& arguments, const QList<QCommandLineOption>& options)
{
    const QStringList valueOptions = valueOptionNames(options);
    QStringList taken;
    QStringList rest;
    bool optionsEnded = false;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        const bool isValue = !rest.isEmpty() && valueOptions.contains(rest.last());
        bool valueFollows = false;
        if (!optionsEnded && !isValue && isOrderedFindingOption(argument, valueFollows) &&
            (!valueFollows || i + 1 < arguments.size())) {
            taken << argument;
            if (valueFollows)
                taken << arguments.at(++i);
            continue;
        }
        rest << argument;
        if (argument == QLatin1String("--") && !isValue)
            optionsEnded = true;
    }
    arguments = rest;
    return taken;
}

QCommandLineOption versionOption()
{
    return QCommandLineOption({QStringLiteral("v"), QStringLiteral("version")},
                              QStringLiteral("Show the version of the tool and its library."));
}

// Qt's "Unknown option 'x'." in the tool's style: one lower-case clause of
// the hint line.
QString problemOf(const QCommandLineParser& parser)
{
    QString text = parser.errorText();
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    // An empty string has no first character to change, hence the test.
    if (!text.isEmpty())
        text[0] = text.at(0).toLower();
    return text;
}

void writeToolHelp(QTextStream& out)
{
    out << "Usage: oxerr COMMAND [OPTIONS] [ARGUMENTS]\n"
           "\n"
           "Compiles annotated error headers into catalogue files (*.err), turns them back\n"
           "into headers, checks headers, and answers questions about error codes.\n"
           "\n"
           "Commands:\n";
    for (const Command& command : allCommands())
        out << "  " << command.name.leftJustified(11) << command.summary << '\n';
    out << "  " << QStringLiteral("help").leftJustified(11) << "Show the usage of a command.\n\n";
    writeOptionList(out, {helpOption(), versionOption()});
    out << "\n"
           "Exit status: 0 success, 1 an input has errors or a code is unknown, 2 wrong usage.\n"
           "Run 'oxerr help COMMAND' for the options of a command.\n";
}

// The version ("1.0.0.0"), then the build number, date and time of the
// library's version-identification text.
void writeVersion(QTextStream& out)
{
    const QStringList lines = QString::fromLatin1(oxVerGetVersion()).split(QLatin1Char('\n'));
    out << "oxerr " << toolVersion() << '\n'
        << "build " << lines.value(2).section(QLatin1Char('.'), -1) << ' ' << lines.value(3) << ' '
        << lines.value(4) << '\n';
}

// Memory that runs out stops the command with a message and status 2, as
// the library's operations turn it into their ordinary failure: what the
// command wrote before may be incomplete, and no catalogue it was writing
// is left behind (the saves replace their targets only once complete).
Status runStoppable(const Command& command, const Invocation& invocation, Console& console)
{
    const char* reason = nullptr;
    try {
        return command.run(invocation, console);
    } catch (const std::bad_alloc&) {
        // std::bad_alloc derives from std::exception, so its handler has to stand first for this
        // fixed text to be used.
        reason = "not enough memory";
    } catch (const std::exception& e) {
        reason = e.what();
    }
    // Composing the message allocates memory too and can fail in its turn. The fallback writes
    // through the C stream without building a QString, so the user still gets a message and the
    // status is still Stopped.
    try {
        console.commandMessage(command.name,
                               QStringLiteral("%1; the command stopped, and what it wrote before "
                                              "may be incomplete")
                                   .arg(QString::fromLocal8Bit(reason)));
    } catch (const std::exception&) {
        std::fprintf(stderr, "oxerr: %s; the command stopped\n", reason);
    }
    return Stopped;
}

const Command* commandNamed(const QList<Command>& commands, const QString& name)
{
    for (const Command& command : commands) {
        if (command.name == name)
            return &command;
    }
    return nullptr;
}

Status runCommand(const Command& command, const QStringList& arguments, Console& console)
{
    QCommandLineParser parser;
    const QCommandLineOption help = helpOption();
    parser.addOptions(parserOptions(command));
    parser.addOption(help);
    QStringList commandLine{QStringLiteral("oxerr")};
    QStringList given = arguments;
    QStringList findingArguments;
    if (command.takesWarningOptions())
        findingArguments = takeFindingOptions(given, parserOptions(command));
    commandLine += command.takesNegativeNumbers
                       ? protectNegativeNumbers(given, parserOptions(command))
                       : given;
    if (!parser.parse(commandLine))
        return console.usageError(command.name, problemOf(parser));
    if (parser.isSet(help)) {
        writeCommandHelp(console.out(), command);
        return Success;
    }
    const QStringList positional = restoreNegativeNumbers(parser.positionalArguments());
    if (positional.size() < command.minArguments())
        return console.usageError(
            command.name, QStringLiteral("missing %1").arg(command.requiredArgumentNames()));
    // A command that names no argument takes none.
    if (command.arguments.isEmpty() && !positional.isEmpty())
        return console.usageError(
            command.name, QStringLiteral("unexpected argument '%1'").arg(positional.first()));
    QString problem;
    if (!checkLocationOptions(parser, problem))
        return console.usageError(command.name, problem);
    return runStoppable(command, Invocation{parser, positional, findingArguments}, console);
}

} // namespace

Status run(const QStringList& commandLine, Console& console)
{
    QCommandLineParser parser;
    const QCommandLineOption help = helpOption();
    const QCommandLineOption version = versionOption();
    parser.addOption(help);
    parser.addOption(version);
    // Everything after the command's name belongs to the command.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    if (!parser.parse(commandLine))
        return console.usageError(QString(), problemOf(parser));
    if (parser.isSet(help)) {
        writeToolHelp(console.out());
        return Success;
    }
    if (parser.isSet(version)) {
        writeVersion(console.out());
        return Success;
    }
    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty())
        return console.usageError(QString(), QStringLiteral("no command given"));

    const QList<Command> commands = allCommands();
    const QString name = positional.first();
    if (name == QLatin1String("help")) {
        if (positional.size() == 1) {
            writeToolHelp(console.out());
            return Success;
        }
        if (positional.size() > 2)
            return console.usageError(QString(), QStringLiteral("help takes one command"));
        if (positional.at(1) == QLatin1String("help")) {
            console.out()
                << "Usage: oxerr help [COMMAND]\n\n"
                   "Show the commands of the tool, or the usage and options of COMMAND.\n";
            return Success;
        }
        const Command* command = commandNamed(commands, positional.at(1));
        if (!command)
            return console.usageError(QString(),
                                      QStringLiteral("unknown command '%1'").arg(positional.at(1)));
        writeCommandHelp(console.out(), *command);
        return Success;
    }
    const Command* command = commandNamed(commands, name);
    if (!command)
        return console.usageError(QString(), QStringLiteral("unknown command '%1'").arg(name));
    return runCommand(*command, positional.mid(1), console);
}

} // namespace OxErrTool
