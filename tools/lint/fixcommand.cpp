/*
 * Writes corrected copies of error headers and reports what is still wrong in them. run() checks
 * the options and prepares the output directory, then calls fixOne() for each header. That
 * diagnoses the input, has targetPath() choose a permitted place, lets fixHeaderCompletely() build
 * the new content, and passes it to write() before telling what is left. One Run object goes
 * through these calls and remembers the paths already taken, so the order of the headers matters
 * when two share a name.
 */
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
const QString ChangeCTypesOption = QStringLiteral("change-c-types");
// Has two meanings: as a HEADER it stands for standard input, as the value of -o for standard
// output.
const QString StandardStream = QStringLiteral("-");

// What the headers of one call share. run() fills in the choices before the first header; after
// that only written changes.
struct Run
{
    // The directory OUT, or "-" for standard output, in which case targetPath() is not called.
    QString directory;
    FixChoices choices;
    FindingOptions options;
    bool quiet = false;
    // Absolute paths handed out so far, which keeps a later header from replacing the result of an
    // earlier one.
    QSet<QString> written;
};

// Where the fixed header goes; a null string after reporting why it cannot.
QString targetPath(const InputFile& input, const QString& header, Run& run, Console& console)
{
    // Only the file name is kept, so a/x.h and b/x.h both lead to OUT/x.h; the second of them is
    // refused below. Standard input has no name of its own and gets a fixed one.
    const QString name =
        header == StandardStream ? QStringLiteral("stdin.h") : QFileInfo(header).fileName();
    const QString path = QDir(run.directory).filePath(name);
    const QFileInfo target(path);
    QString problem;
    // Canonical paths have links and ".." resolved, so the input is recognised however it is
    // spelled: x.h with -o . is caught, and so is a link in OUT that leads back to the header.
    // Input that is no regular file is left out of the comparison.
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
        // The content goes to stdout past the text stream, as bytes, so no text encoding can alter
        // them. What the stream still holds must go out first, or it would appear after the
        // header.
        console.out().flush();
        // A short write and a failing flush both count as failure: buffered output may meet a full
        // disk only when it is flushed.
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
    // Tested before parsing, as a compiled catalogue has no header lines that could be fixed.
    if (input.isCompiledContainer()) {
        console.diagnostic(input.displayName(), 0, QStringLiteral("error"),
                           QStringLiteral("this is a compiled catalogue, not a header; nothing is "
                                          "written for it"));
        return false;
    }
    OxErrHeaderFileParser parser;
    const HeaderDiagnosis diagnosis = diagnoseHeader(input, parser);
    // Without readable input there is nothing to fix. Returning before targetPath() also leaves
    // the name in OUT free for a later header.
    if (!diagnosis.opened) {
        diagnosis.report(console, input.displayName(), run.options);
        return false;
    }
    const QString path =
        run.directory == StandardStream ? StandardStream : targetPath(input, header, run, console);
    // targetPath() has already told the reason, so only the failure is passed on.
    if (path.isNull())
        return false;
    // Messages about the result name the file just written. Standard output has no path, so the
    // input's name stands in.
    const QString shownName = path == StandardStream ? input.displayName() : path;
    // A fix can bring lines into reach that the parser did not read before
    // (the rest of a block after its first failure): the fixed header is
    // checked and fixed again until no fix is left.
    HeaderDiagnosis left;
    // The call also fills left with the diagnosis of the finished content. From here on diagnosis
    // is out of date: its lines belong to the old header.
    const FixedHeader fixed = fixHeaderCompletely(diagnosis, shownName, run.choices, left);
    if (!write(path, fixed.content, console))
        return false;

    // Every define whose type or sign in C the fixes changed, by name.
    for (const QString& change : fixed.cChanges)
        console.diagnostic(shownName, 0, QStringLiteral("note"), change);
    // What is left is told about the new header, at its lines.
    left.report(console, shownName, run.options);
    // Quiet drops only the summary; the notes and the remaining findings above are still given.
    if (!run.quiet) {
        // One fix reads "x.h: 1 fix made", none "x.h: 0 fixes made". The parts below are added
        // only where their count is above 0.
        QString summary = QStringLiteral("%1: %2 fix%3 made")
                              .arg(shownName)
                              .arg(fixed.made)
                              .arg(fixed.made == 1 ? QString() : QStringLiteral("es"));
        if (fixed.unchosen > 0)
            summary += QStringLiteral(", %1 decimal-looking value%2 left (--values hex or "
                                      "--values decimal says which reading is meant)")
                           .arg(fixed.unchosen)
                           .arg(fixed.unchosen == 1 ? QString() : QStringLiteral("s"));
        // Singular and plural are separate sentences because more than one ending changes ("its
        // type", "their type").
        if (fixed.keptCMeaning == 1)
            summary += QStringLiteral(", 1 value left as C means it (the plain literal would "
                                      "change its type or sign in C; --change-c-types writes it "
                                      "all the same)");
        else if (fixed.keptCMeaning > 1)
            summary += QStringLiteral(", %1 values left as C means them (the plain literals "
                                      "would change their type or sign in C; --change-c-types "
                                      "writes them all the same)")
                           .arg(fixed.keptCMeaning);
        if (fixed.skipped > 0)
            summary +=
                QStringLiteral(", %1 left in lines that are no valid UTF-8").arg(fixed.skipped);
        console.commandMessage(QStringLiteral("fix"), summary);
    }
    // Judged by what is left, not by what was found at first: a header whose errors were all
    // mended counts as a success.
    return !left.fails(run.options);
}

Status run(const Invocation& invocation, Console& console)
{
    Run run;
    QString problem;
    if (!readFindingOptions(invocation, run.options, problem))
        return console.usageError(QStringLiteral("fix"), problem);
    // Tested before any header is touched, since there is no default place to write to.
    if (!invocation.options.isSet(OutputOption))
        return console.usageError(QStringLiteral("fix"),
                                  QStringLiteral("missing -o OUT (fix never writes in place)"));
    run.directory = invocation.options.value(OutputOption);
    run.quiet = isQuiet(invocation.options);
    run.choices.changeCTypes = invocation.options.isSet(ChangeCTypesOption);
    // Without --values the reading keeps the default of FixChoices. Any word other than hex and
    // decimal is refused, because guessing a reading would change values.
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
    // Several headers on one stream would run together with nothing to show where one ends.
    if (run.directory == StandardStream && invocation.arguments.size() > 1)
        return console.usageError(QStringLiteral("fix"),
                                  QStringLiteral("-o - writes one header; %1 are given")
                                      .arg(invocation.arguments.size()));
    // Comes after the usage tests, so a wrong call leaves no new directory behind. mkpath()
    // creates missing parents too and succeeds when the directory is already there.
    if (run.directory != StandardStream && !QDir().mkpath(run.directory)) {
        console.commandMessage(QStringLiteral("fix"),
                               QStringLiteral("cannot create the directory %1").arg(run.directory));
        return InputError;
    }
    Status status = Success;
    // A failing header does not stop the run: the others are still written, and the status stays
    // InputError.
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
        "0x10), decimal the value a C compiler reads (10 becomes 0x0000000A). A\n"
        "value is written as the plain hexadecimal literal of what C gives it (on\n"
        "32-bit Windows and i386: int and long of 32 bits) where C gives the literal\n"
        "the same value and sign; where it does not ((NTSTATUS)0xC000009EL is a\n"
        "negative long, 0xC000009E an unsigned int, so x < 0, FAILED() and\n"
        "NT_SUCCESS() would answer otherwise), the define is left as it is unless\n"
        "--change-c-types is given, which writes it and names each define it changes\n"
        "in a note. Fixes that bring further lines into reach are followed until no\n"
        "fix is left, so fixing the new header changes nothing. Then the new header\n"
        "is checked: what is left is reported at its lines, and a last line says how\n"
        "many fixes were made (not with -q). The exit status is 1 when an error is\n"
        "left.");
    command.options = {
        CommandOption(QCommandLineOption({QStringLiteral("o"), OutputOption},
                                         QStringLiteral("Write the fixed headers into OUT ('-': "
                                                        "standard output)."),
                                         QStringLiteral("OUT")))
            .required(),
        QCommandLineOption(ValuesOption,
                           QStringLiteral("Read decimal-looking values as hex or decimal."),
                           QStringLiteral("hex|decimal")),
        QCommandLineOption(ChangeCTypesOption,
                           QStringLiteral("Write values also where C then reads another type or "
                                          "sign (a negative long becomes an unsigned int).")),
        quietOption()};
    // Appended with += because the assignment above sets the whole list; placed before it, these
    // options would be lost.
    command.options += findingOptionList();
    command.arguments = {CommandArgument::oneOrMore(QStringLiteral("HEADER"))};
    command.run = run;
    return command;
}

} // namespace OxErrTool
