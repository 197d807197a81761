/*
 * Builds the entries of a command's option and argument tables and answers questions about them. A
 * table entry starts as a parser option or a -W form, and the chained setters then adjust how the
 * usage line shows it. The Command methods derive their answers from the tables at each call, so a
 * changed table needs no second update.
 */
#include "command.h"

#include <algorithm>

namespace OxErrTool {

CommandOption::CommandOption(const QCommandLineOption& option) : m_option(option) {}

// Leaves m_option empty, which is the one mark by which isWarningForm and usageText tell such an
// entry from a parser option.
CommandOption CommandOption::warningForm(const QString& form)
{
    CommandOption entry;
    entry.m_warningForm = form;
    return entry;
}

// Like the other setters, returns the entry itself so that calls can be chained while a table is
// written. On a temporary the reference lasts only to the end of the full expression, so the entry
// must be copied by then.
CommandOption& CommandOption::required()
{
    m_required = true;
    return *this;
}

CommandOption& CommandOption::repeatable()
{
    m_repeatable = true;
    return *this;
}

CommandOption& CommandOption::excludesPrevious()
{
    m_excludesPrevious = true;
    return *this;
}

CommandOption& CommandOption::shownAs(const QString& value)
{
    m_shownValue = value;
    return *this;
}

QString CommandOption::usageText() const
{
    if (!m_option)
        return m_warningForm;
    // The first name alone is shown, and its length picks the dashes: names "o", "output" with the
    // value DIR give "-o DIR". An option with neither a value name nor a shown value ends after
    // its name.
    const QString name = m_option->names().constFirst();
    QString text = (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
    const QString value = m_shownValue.isEmpty() ? m_option->valueName() : m_shownValue;
    if (!value.isEmpty())
        text += QLatin1Char(' ') + value;
    return text;
}

CommandArgument CommandArgument::single(const QString& name)
{
    CommandArgument argument;
    argument.name = name;
    return argument;
}

CommandArgument CommandArgument::oneOrMore(const QString& name)
{
    CommandArgument argument = single(name);
    argument.repeatable = true;
    return argument;
}

// Builds on oneOrMore, so the argument is repeatable as well as optional.
CommandArgument CommandArgument::anyNumber(const QString& name, const QString& alternative)
{
    CommandArgument argument = oneOrMore(name);
    argument.optional = true;
    argument.alternative = alternative;
    return argument;
}

bool Command::takesWarningOptions() const
{
    return std::any_of(options.begin(), options.end(),
                       [](const CommandOption& entry) { return entry.isWarningForm(); });
}

// A repeatable argument counts once, since one value satisfies it: "HEADER..." gives 1, "OLD NEW"
// gives 2, and "[SOURCE...]" gives 0.
int Command::minArguments() const
{
    return int(std::count_if(arguments.begin(), arguments.end(),
                             [](const CommandArgument& argument) { return !argument.optional; }));
}

QString Command::requiredArgumentNames() const
{
    QStringList names;
    for (const CommandArgument& argument : arguments) {
        if (!argument.optional)
            names << argument.name;
    }
    return names.join(QStringLiteral(" and "));
}

} // namespace OxErrTool
