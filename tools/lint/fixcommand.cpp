#include "lintcommands.h"

#include "command.h"
#include "console.h"
#include "findingoptions.h"
#include "headerdiagnosis.h"
#include "headerfixer.h"
#include "inputfile.h"
#include "outputdirectory.h"
#include "quietoption.h"

#include <oxerr/oxerrheaderfileparser.h>

#include <QtCore/QCommandLineParser>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QSet>

#include <cstdio>

namespace OxErrTool {
namespace {

const QString OutputOption = QStringLiteral("output");
const QString ValuesOption = QStringLiteral("values");
const QString StandardStream = QStringLiteral("-");

struct Run
{
    QString directory;
    FixChoices choices;
    FindingOptions options;
    bool quiet = false;
    QSet<QString> written;
};

// Where the fixed header goes; a null string after reporting why it cannot.
QString targetPath(const InputFile& input, const QString& header, Run& run, Console& console)
{
    const QString name =
        header == StandardStream ? QStringLiteral("stdin.h") : QFileInfo(header).fileName();
    const QString path = QDir(run.directory).filePath(name);
    const QFileInfo target(path);
    QString problem;
    if (input.isRegularFile() && target.exists() &&
        target.canonicalFilePath() == QFileInfo(header).canonicalFilePath())
        problem = QStringLiteral("the fixed header would replace %1 itself; nothing is written "
                                 "(fix never writes in place: give -o another directory)")
                      .arg(path);
    else if (run.written.contains(target.absoluteFilePath()))
        problem = QStringLiteral("%1 was written for an earlier header of the same name; nothing "
                                 "is written for this one")
                      .arg(path);
    else if (target.isSymLink() || (target.exists() && !target.isFile()))
        problem = QStringLiteral("%1 is no regular file; nothing is written through it").arg(path);
    if (!problem.isEmpty()) {
        console.diagnostic(input.displayName(), 0, QStringLiteral("error"), problem);
        return QString();
    }
    run.written.insert(target.absoluteFilePath());
    return path;
}

bool write(const QString& path, const QByteArray& content, Console& console)
{
    if (path == StandardStream) {
        console.out().flush();
        return std::fwrite(content.constData(), 1, size_t(content.size()), stdout) ==
                   size_t(content.size()) &&
               std::fflush(stdout) == 0;
    }
    // Through the one replacement every writing command uses: a stand-in
    // created afresh beside the target and renamed over the target path
    // itself, so that a link put there after the check above is replaced,
    // never written through.
    QString message;
    if (saveBytes(path, content, message))
        return true;
    console.diagnostic(path, 0, QStringLiteral("error"), message);
    return false;
}

bool fixOne(const QString& header, Run& run, Console& console)
{
    InputFile input(header);
    if (input.isCompiledContainer()) {
        console.diagnostic(input.displayName(), 0, QStringLiteral("error"),
                           QStringLiteral("this is a compiled catalogue, not a header; nothing is "
                                          "written for it"));
        return false;
    }
    OxErrHeaderFileParser parser;
    const HeaderDiagnosis diagnosis = diagnoseHeader(input, parser);
    if (!diagnosis.opened) {
        diagnosis.report(console, input.displayName(), run.options);
        return false;
    }
    const QString path =
        run.directory == StandardStream ? StandardStream : targetPath(input, header, run, console);
    if (path.isNull())
        return false;
    const QString shownName = path == StandardStream ? input.displayName() : path;
    // A fix can bring lines into reach that the parser did not read before
    // (the rest of a block after its first failure): the fixed header is
    // checked and fixed again until no fix is left.
    HeaderDiagnosis left;
    const FixedHeader fixed = fixHeaderCompletely(diagnosis, shownName, run.choices, left);
    if (!write(path, fixed.content, console))
        return false;

    // What is left is told about the new header, at its lines.
    left.report(console, shownName, run.options);
    if (!run.quiet) {
        QString summary = QStringLiteral("%1: %2 fix%3 made")
                              .arg(shownName)
                              .arg(fixed.made)
                              .arg(fixed.made == 1 ? QString() : QStringLiteral("es"));
        if (fixed.unchosen > 0)
            summary += QStringLiteral(", %1 decimal-looking value%2 left (--values hex or "
                                      "--values decimal says which reading is meant)")
                           .arg(fixed.unchosen)
                           .arg(fixed.unchosen == 1 ? QString() : QStringLiteral("s"));
        if (fixed.skipped > 0)
            summary +=
                QStringLiteral(", %1 left in lines that are no valid UTF-8").arg(fixed.skipped);
        console.commandMessage(QStringLiteral("fix"), summary);
    }
    return !left.fails(run.options);
}

Status run(const Invocation& invocation, Console& console)
{
    Run run;
    QString problem;
    if (!readFindingOptions(invocation, run.options, problem))
        return console.usageError(QStringLiteral("fix"), problem);
    if (!invocation.options.isSet(OutputOption))
        return console.usageError(QStringLiteral("fix"),
                                  QStringLiteral("missing -o OUT (fix never writes in place)"));
    run.directory = invocation.options.value(OutputOption);
    run.quiet = isQuiet(invocation.options);
    if (invocation.options.isSet(ValuesOption)) {
        const QString values = invocation.options.value(ValuesOption);
        if (values == QLatin1String("hex"))
            run.choices.reading = ValueReading::Hexadecimal;
        else if (values == QLatin1String("decimal"))
            run.choices.reading = ValueReading::Decimal;
        else
            return console.usageError(
                QStringLiteral("fix"),
                QStringLiteral("--values takes hex or decimal, not '%1'").arg(values));
    }
    if (run.directory == StandardStream && invocation.arguments.size() > 1)
        return console.usageError(QStringLiteral("fix"),
                                  QStringLiteral("-o - writes one header; %1 are given")
                                      .arg(invocation.arguments.size()));
    if (run.directory != StandardStream && !QDir().mkpath(run.directory)) {
        console.commandMessage(QStringLiteral("fix"),
                               QStringLiteral("cannot create the directory %1").arg(run.directory));
        return InputError;
    }
    Status status = Success;
    for (const QString& header : invocation.arguments) {
        if (!fixOne(header, run, console))
            status = InputError;
    }
    return status;
}

} // namespace

Command fixCommand()
{
    Command command;
    command.name = QStringLiteral("fix");
    command.summary = QStringLiteral("Write error headers with the fixes that check names.");
    command.description = QStringLiteral(
        "For each HEADER, writes OUT/NAME (OUT is a directory, created if missing; '-'\n"
        "writes the one header to standard output) with every fix that 'oxerr check'\n"
        "names made, and every other byte as it was. A header is never written in\n"
        "place. A decimal-looking value that the format reads as hexadecimal is\n"
        "changed only as --values says: hex keeps the value read now (10 becomes\n"
        "0x10), decimal the value a C compiler reads (10 becomes 0x0000000A). Then\n"
        "the new header is checked: what is left is reported at its lines, and a\n"
        "last line says how many fixes were made (not with -q). The exit status is 1\n"
        "when an error is left.");
    command.options = {
        CommandOption(QCommandLineOption({QStringLiteral("o"), OutputOption},
                                         QStringLiteral("Write the fixed headers into OUT ('-': "
                                                        "standard output)."),
                                         QStringLiteral("OUT")))
            .required(),
        QCommandLineOption(ValuesOption,
                           QStringLiteral("Read decimal-looking values as hex or decimal."),
                           QStringLiteral("hex|decimal")),
        quietOption()};
    command.options += findingOptionList();
    command.arguments = {CommandArgument::oneOrMore(QStringLiteral("HEADER"))};
    command.run = run;
    return command;
}

} // namespace OxErrTool
