/*
 * Makes the usage line, the parser's options and the help text from a command's tables.
 * usageSyntax walks the table in groups of entries that exclude each other, while parserOptions
 * keeps just the entries a parser can take and completes them with -q. writeCommandHelp puts both
 * results together and adds -h itself.
 */
#include "commandusage.h"

#include "quietoption.h"

#include <algorithm>

namespace OxErrTool {
namespace {

// The alternative follows the dots and stays inside the bracket: an optional, repeatable FILE with
// "-" gives "[FILE...|-]".
QString argumentUsage(const CommandArgument& argument)
{
    QString text = argument.name;
    if (argument.repeatable)
        text += QStringLiteral("...");
    if (!argument.alternative.isEmpty())
        text += QLatin1Char('|') + argument.alternative;
    return argument.optional ? QLatin1Char('[') + text + QLatin1Char(']') : text;
}

} // namespace

QString usageSyntax(const Command& command)
{
    QStringList items;
    const QList<CommandOption>& options = command.options;
    for (int i = 0; i < options.size();) {
        // An entry and those that exclude it share one bracket.
        QStringList group{options.at(i).usageText()};
        // Afterwards next is one past the group, and the outer loop continues there. With --json
        // followed by --format FORMAT, marked as excluding it, the group is "[--json | --format
        // FORMAT]". The mark has no effect on the first entry of the table, which has nothing
        // before it.
        int next = i + 1;
        while (next < options.size() && options.at(next).excludesPreviousEntry())
            group << options.at(next++).usageText();
        // The last entry of the group decides about the dots, which stand after the closing
        // bracket.
        const bool repeatable = options.at(next - 1).isRepeatable();
        QString item = group.join(QStringLiteral(" | "));
        // A group of several is bracketed even if its first entry is required; a single entry goes
        // without brackets only when it is required.
        if (group.size() > 1 || !options.at(i).isRequired())
            item = QLatin1Char('[') + item + QLatin1Char(']');
        if (repeatable)
            item += QStringLiteral("...");
        items << item;
        i = next;
    }
    for (const CommandArgument& argument : command.arguments)
        items << argumentUsage(argument);
    return items.join(QLatin1Char(' '));
}

QList<QCommandLineOption> parserOptions(const Command& command)
{
    QList<QCommandLineOption> options;
    for (const CommandOption& entry : command.options) {
        if (entry.option())
            options << *entry.option();
    }
    // A command's own q option takes precedence. Adding a second one would clash, as
    // QCommandLineParser refuses an option whose name is already taken.
    const bool hasQuiet =
        std::any_of(options.begin(), options.end(), [](const QCommandLineOption& option) {
            return option.names().contains(QStringLiteral("q"));
        });
    if (!hasQuiet)
        options << quietOption();
    return options;
}

QCommandLineOption helpOption()
{
    return QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")},
                              QStringLiteral("Show this help."));
}

// Works in two passes, because the column's width is known only after the longest name text has
// been seen. left and options run in step, so each option must add exactly one text.
void writeOptionList(QTextStream& out, const QList<QCommandLineOption>& options)
{
    QStringList left;
    int width = 0;
    for (const QCommandLineOption& option : options) {
        QStringList names;
        for (const QString& name : option.names())
            names << (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
        QString text = names.join(QStringLiteral(", "));
        if (!option.valueName().isEmpty())
            text += QStringLiteral(" <%1>").arg(option.valueName());
        width = std::max(width, int(text.size()));
        left << text;
    }
    out << "Options:\n";
    // Two spaces follow the longest text: if that is "-h, --help" with 10 characters, descriptions
    // start after 2 + 12 characters.
    for (int i = 0; i < options.size(); ++i)
        out << "  " << left.at(i).leftJustified(width + 2) << options.at(i).description() << '\n';
}

void writeCommandHelp(QTextStream& out, const Command& command)
{
    out << "Usage: oxerr " << command.name << ' ' << usageSyntax(command) << "\n\n"
        << command.summary << '\n';
    if (!command.description.isEmpty())
        out << '\n' << command.description << '\n';
    out << '\n';
    // parserOptions leaves -h out, so it is appended here to appear last in the list.
    writeOptionList(out, parserOptions(command) + QList<QCommandLineOption>{helpOption()});
}

} // namespace OxErrTool
