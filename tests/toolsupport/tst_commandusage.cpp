// Usage lines, help and parser options made from a command's option table,
// and every command of the tool checked against its own table.

#include "command.h"
#include "commandtable.h"
#include "commandusage.h"

#include <QtCore/QCommandLineOption>
#include <QtCore/QSet>
#include <QtCore/QTextStream>
#include <QtTest/QtTest>

using namespace OxErrTool;

// Builds small commands by hand and compares the usage syntax, help text, argument counts and
// parser options derived from them with expected strings, then runs similar checks over the tool's
// real commands. The hand-made cases are data rows: a _data slot fills a table and the slot of the
// same name fetches one row at a time into a fresh Command. The last two tests take their commands
// from allCommands() instead, so they also cover commands added later. No state is shared between
// tests. The two metatype declarations let lists of options and arguments travel through those
// data tables.
Q_DECLARE_METATYPE(QList<OxErrTool::CommandOption>)
Q_DECLARE_METATYPE(QList<OxErrTool::CommandArgument>)

namespace {

QCommandLineOption flag(const QString& name)
{
    return QCommandLineOption(name, QStringLiteral("A flag."));
}

// A non-empty value name is what makes Qt's parser expect a value after the option; flag() leaves
// it out and so makes a plain switch.
QCommandLineOption valued(const QStringList& names, const QString& value)
{
    return QCommandLineOption(names, QStringLiteral("An option with a value."), value);
}

// The names of an option as the command line writes them.
QStringList spelled(const QCommandLineOption& option)
{
    QStringList names;
    // One dash goes before a one-letter name and two before a longer one, in the option's own
    // order: q and quiet become "-q" and "--quiet".
    for (const QString& name : option.names())
        names << (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
    return names;
}

} // namespace

// Qt Test finds the private slots through the meta-object and pairs usage_data() with usage() by
// name, so renaming one without the other leaves the test without its rows.
class TestCommandUsage : public QObject
{
    Q_OBJECT

private slots:
    void usage_data();
    void usage();
    void argumentCount_data();
    void argumentCount();
    void parserOptionsAddQuiet();
    void helpListsEveryParsedOption();
    void everyCommandsUsageNamesItsOptions();
};

void TestCommandUsage::usage_data()
{
    // Each row must stream its cells in this column order and with these types, and QFETCH in
    // usage() asks for the columns by these names.
    QTest::addColumn<QList<CommandOption>>("options");
    QTest::addColumn<QList<CommandArgument>>("arguments");
    QTest::addColumn<QString>("syntax");

    const QList<CommandArgument> none;
    QTest::newRow("a flag") << QList<CommandOption>{flag(QStringLiteral("force"))} << none
                            << "[--force]";
    // Only the first name reaches the usage line, so "output" is absent from the expected text
    // although the option has it.
    QTest::newRow("the short name first, then the value")
        << QList<CommandOption>{valued({QStringLiteral("o"), QStringLiteral("output")},
                                       QStringLiteral("DIR"))}
        << none << "[-o DIR]";
    QTest::newRow("a value shown as more than its name")
        << QList<CommandOption>{CommandOption(valued({QStringLiteral("o")}, QStringLiteral("DIR")))
                                    .shownAs(QStringLiteral("DIR|-"))}
        << none << "[-o DIR|-]";
    QTest::newRow("required, without brackets")
        << QList<CommandOption>{CommandOption(valued({QStringLiteral("o")}, QStringLiteral("OUT")))
                                    .required()}
        << none << "-o OUT";
    QTest::newRow("repeatable") << QList<CommandOption>{CommandOption(
                                                            valued({QStringLiteral("base")},
                                                                   QStringLiteral("DIR")))
                                                            .repeatable()}
                                << none << "[--base DIR]...";
    // The exclusion is set on the later option and ties it to the one just before it, so order in
    // the list matters: format joins json's bracket, while force, which has no such mark, opens
    // its own.
    QTest::newRow("two that exclude each other share a bracket")
        << QList<CommandOption>{flag(QStringLiteral("json")),
                                CommandOption(
                                    valued({QStringLiteral("format")}, QStringLiteral("FORMAT")))
                                    .excludesPrevious(),
                                flag(QStringLiteral("force"))}
        << none << "[--json | --format FORMAT] [--force]";
    QTest::newRow("-W forms in table order")
        << QList<CommandOption>{flag(QStringLiteral("werror")),
                                CommandOption::warningForm(QStringLiteral("-Wno-KIND")),
                                CommandOption::warningForm(QStringLiteral("-Werror=KIND"))}
        << none << "[--werror] [-Wno-KIND] [-Werror=KIND]";
    QTest::newRow("one or more") << QList<CommandOption>{}
                                 << QList<CommandArgument>{CommandArgument::oneOrMore(
                                        QStringLiteral("HEADER"))}
                                 << "HEADER...";
    QTest::newRow("two single arguments")
        << QList<CommandOption>{flag(QStringLiteral("json"))}
        << QList<CommandArgument>{CommandArgument::single(QStringLiteral("OLD")),
                                  CommandArgument::single(QStringLiteral("NEW"))}
        << "[--json] OLD NEW";
    QTest::newRow("any number") << QList<CommandOption>{}
                                << QList<CommandArgument>{CommandArgument::anyNumber(
                                       QStringLiteral("SOURCE"))}
                                << "[SOURCE...]";
    // The second argument is an alternative to the whole list and stands inside the same brackets,
    // after the dots.
    QTest::newRow("any number, or an alternative")
        << QList<CommandOption>{}
        << QList<CommandArgument>{CommandArgument::anyNumber(QStringLiteral("FILE"),
                                                             QStringLiteral("-"))}
        << "[FILE...|-]";
}

void TestCommandUsage::usage()
{
    QFETCH(QList<CommandOption>, options);
    QFETCH(QList<CommandArgument>, arguments);
    QFETCH(QString, syntax);

    Command command;
    command.name = QStringLiteral("x");
    command.options = options;
    command.arguments = arguments;
    QCOMPARE(usageSyntax(command), syntax);

    QString help;
    QTextStream out(&help);
    writeCommandHelp(out, command);
    out.flush();
    // Only the first line of the help is compared, and with the same expected syntax, so the two
    // outputs cannot drift apart: the first row needs "Usage: oxerr x [--force]".
    QCOMPARE(help.section(QLatin1Char('\n'), 0, 0), QStringLiteral("Usage: oxerr x ") + syntax);
}

void TestCommandUsage::argumentCount_data()
{
    QTest::addColumn<QList<CommandArgument>>("arguments");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<QString>("missing");

    // With nothing required the text of missing names is empty; QString compares null and empty as
    // equal, so either one passes.
    QTest::newRow("none") << QList<CommandArgument>{} << 0 << QString();
    QTest::newRow("one or more") << QList<CommandArgument>{CommandArgument::oneOrMore(
                                        QStringLiteral("CODE"))}
                                 << 1 << "CODE";
    // Each single argument adds one to the minimum, and the required names are joined with "and",
    // giving 2 and "OLD and NEW".
    QTest::newRow("two") << QList<CommandArgument>{CommandArgument::single(QStringLiteral("OLD")),
                                                   CommandArgument::single(QStringLiteral("NEW"))}
                         << 2 << "OLD and NEW";
    // An argument that may be left out counts for nothing, so the minimum stays 0 and its name is
    // not listed as required.
    QTest::newRow("optional") << QList<CommandArgument>{CommandArgument::anyNumber(
                                     QStringLiteral("FILE"), QStringLiteral("-"))}
                              << 0 << QString();
}

void TestCommandUsage::argumentCount()
{
    QFETCH(QList<CommandArgument>, arguments);
    QFETCH(int, minimum);
    QFETCH(QString, missing);

    Command command;
    command.arguments = arguments;
    QCOMPARE(command.minArguments(), minimum);
    QCOMPARE(command.requiredArgumentNames(), missing);
}

// Every command takes -q; a table that names it keeps it in its place.
void TestCommandUsage::parserOptionsAddQuiet()
{
    Command command;
    command.options = {flag(QStringLiteral("force")),
                       CommandOption::warningForm(QStringLiteral("-Wno-KIND"))};
    QList<QCommandLineOption> options = parserOptions(command);
    // Two entries go in and two come out, but not the same two: the -W form is no parser option
    // and drops out, and quiet is appended after force.
    QCOMPARE(options.size(), 2);
    QCOMPARE(options.at(0).names(), QStringList{QStringLiteral("force")});
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(options.at(1).names(), (QStringList{QStringLiteral("q"), QStringLiteral("quiet")}));
    QVERIFY(command.takesWarningOptions());

    // Replacing the whole list also removes the -W form, which is why takesWarningOptions() must
    // now be false.
    command.options = {QCommandLineOption({QStringLiteral("q"), QStringLiteral("quiet")},
                                          QStringLiteral("Quiet.")),
                       flag(QStringLiteral("force"))};
    options = parserOptions(command);
    QCOMPARE(options.size(), 2);
    QCOMPARE(options.at(0).names().first(), QStringLiteral("q"));
    QVERIFY(!command.takesWarningOptions());
}

void TestCommandUsage::helpListsEveryParsedOption()
{
    for (const Command& command : allCommands()) {
        QString help;
        QTextStream out(&help);
        writeCommandHelp(out, command);
        out.flush();
        // The text is cut at the options heading so that an option named only in the usage line
        // above does not count as listed.
        const QString list = help.mid(help.indexOf(QStringLiteral("\nOptions:\n")));
        // The help option is added by hand because parserOptions() does not return it.
        for (const QCommandLineOption& option :
             parserOptions(command) + QList<QCommandLineOption>{helpOption()}) {
            // Two blanks and the joined names, such as "  -q, --quiet", are matched; the value
            // name and description after them are left free.
            QVERIFY2(
                list.contains(QStringLiteral("  ") + spelled(option).join(QStringLiteral(", "))),
                qPrintable(command.name + QStringLiteral(": ") + spelled(option).join(' ')));
        }
    }
}

// What a command parses and what its usage line shows come from one table:
// every option of the table is in the line, each name once in the tool's
// commands, and -W forms only where the command takes them.
void TestCommandUsage::everyCommandsUsageNamesItsOptions()
{
    const QList<Command> commands = allCommands();
    // A lower bound lets commands be added without touching the test, and keeps the loop below
    // from passing on an empty list.
    QVERIFY(commands.size() >= 12);
    QSet<QString> commandNames;
    for (const Command& command : commands) {
        QVERIFY2(!commandNames.contains(command.name), qPrintable(command.name));
        commandNames.insert(command.name);
        QVERIFY2(command.run, qPrintable(command.name));
        // The added blanks let a form at the very start of the line match a search that begins
        // with a blank, as the one for " [-W" does.
        const QString usage = QLatin1Char(' ') + usageSyntax(command) + QLatin1Char(' ');
        // The set starts empty for each command, so two commands may share an option name but one
        // command may not use it twice.
        QSet<QString> names;
        for (const CommandOption& entry : command.options) {
            QVERIFY2(usage.contains(entry.usageText()),
                     qPrintable(command.name + QStringLiteral(": ") + entry.usageText()));
            // An entry without a parser option has no names to compare, and its usage text has
            // been checked by now.
            if (!entry.option())
                continue;
            for (const QString& name : entry.option()->names()) {
                QVERIFY2(!names.contains(name),
                         qPrintable(command.name + QStringLiteral(": ") + name));
                names.insert(name);
            }
        }
        // Equality checks both directions: forms shown but not taken fail, and so do forms taken
        // but not shown.
        QCOMPARE(command.takesWarningOptions(), usage.contains(QStringLiteral(" [-W")));
        for (const CommandArgument& argument : command.arguments)
            QVERIFY2(usage.contains(argument.name), qPrintable(command.name));
    }
}

// The tests need no application object, so this main creates none. The .moc include after it is
// needed because the Q_OBJECT class is declared in a source file.
QTEST_APPLESS_MAIN(TestCommandUsage)

#include "tst_commandusage.moc"
