/*
 * Implements the ts command, which turns catalogues into new or updated .ts files. The run
 * function checks the languages, settles the output directory, collects the texts of every source
 * in a Run, and reads the existing .ts files into a list of Targets. Only when all of that went
 * without an error does it merge the texts into each target and save it. Errors in sources and
 * targets are reported as they are met and remembered in Run::failed, so one call shows all of
 * them.
 */
#include "translationcommands.h"

#include "command.h"
#include "console.h"
#include "headerdiagnosis.h"
#include "hexcode.h"
#include "inputfile.h"
#include "languageoption.h"
#include "outputdirectory.h"
#include "tsfile.h"
#include "tssources.h"
#include "tsupdate.h"

#include "header/oxerrheaderformat.h"
#include "header/oxerrparseraccess.h"
#include "model/oxerrcodelayout.h"
#include "oxerrtextfile.h"

#include <oxerr/oxerrheaderfileparser.h>

#include "utility/oxerrregularfile.h"

#include <QtCore/QCommandLineParser>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTextStream>

namespace OxErrTool {
namespace {

const QString LanguageOption = QStringLiteral("language");
const QString NoObsoleteOption = QStringLiteral("no-obsolete");

// A .ts file is read whole; one beyond this is not a translation file.
constexpr qint64 MaxTsBytes = qint64(256) << 20;

// Where the module's texts and markers are in its header.
struct HeaderLines
{
    // Line numbers count from 1; 0 stands for a line that is not known, as for a compiled
    // catalogue.
    TsModuleLines texts;
    int moduleCodeLine = 0;
    int textFileLine = 0;
};

// The lines of what the catalogue holds, in the header's bytes as the
// diagnosis read them (the parser files the last of repeated values; so does
// this). Never the path again: what stands there may have changed.
HeaderLines findLines(const QByteArray& header, const QString& fileName)
{
    HeaderLines lines;
    lines.texts.fileName = fileName;
    QTextStream stream(header);
    QString line;
    // Every line read is counted, including those that match nothing, so that the numbers agree
    // with what an editor shows.
    for (int number = 1; !stream.atEnd(); ++number) {
        if (!OxErrHeaderFormat::readTrimmedLine(stream, line))
            break;
        if (line.startsWith(OxErrHeaderFormat::markerPrefix())) {
            const QStringRef key = OxErrHeaderFormat::markerKeyword(line);
            if (key == OxErrHeaderFormat::moduleNameKey())
                lines.texts.moduleNameLine = number;
            else if (key == OxErrHeaderFormat::moduleCodeKey())
                lines.moduleCodeLine = number;
            else if (key == OxErrHeaderFormat::textFileKey())
                lines.textFileLine = number;
            continue;
        }
        const OxErrHeaderFormat::Define define = OxErrHeaderFormat::matchDefine(line);
        if (!define.symbol.isEmpty())
            lines.texts.defineLines.insert(define.symbol.toString(), number);
    }
    return lines;
}

// What the sources add up to. Once failed is set nothing is written, but the remaining sources are
// still read for their own reports.
struct Run
{
    QString directory;
    TsSources sources;
    bool failed = false;
};

// Reads one catalogue and adds its texts; reports what keeps them out.
void addCatalogue(const QString& argument, Run& run, Console& console)
{
    InputFile input(argument);
    OxErrHeaderFileParser converter;
    HeaderLines lines;
    // A compiled catalogue has no header lines, so lines keeps its zeros and its empty file name
    // on this branch.
    if (input.holdsCompiledCatalogue()) {
        QString message;
        if (!converter.parseBinaryFile(argument, message)) {
            console.diagnostic(input.displayName(), 0, QStringLiteral("error"), message);
            run.failed = true;
            return;
        }
    } else {
        // The diagnosis also fills converter, from which the module is taken below; with errors in
        // the header that module is not used.
        const HeaderDiagnosis diagnosis = diagnoseHeader(input, converter);
        diagnosis.report(console, input.displayName(), false, false);
        if (diagnosis.hasErrors()) {
            run.failed = true;
            return;
        }
        // Input that is no regular file, such as a pipe, has no lasting path to name in a
        // location, so its lines stay unset.
        if (input.isRegularFile()) {
            const QString absolute = QFileInfo(argument).absoluteFilePath();
            // Locations are written relative to the folder of the .ts files. With /w as the
            // current directory, -o out and the header /w/cat/a.h, the name becomes ../cat/a.h.
            const QDir output(run.directory.isNull() ? QStringLiteral(".") : run.directory);
            lines = findLines(diagnosis.content, output.relativeFilePath(absolute));
        }
    }
    const OxErrModule& module = OxErrParserAccess::module(converter);
    const QString name = QStringLiteral("module %1 (%2)")
                             .arg(hexCode(OxErrCode::bits(module.moduleCode)), module.moduleName);
    // Both markers are checked before reporting, so a module lacking the two gets one warning that
    // names "TextFile and TextContext".
    QStringList missing;
    if (module.textFile.isEmpty())
        missing << QStringLiteral("TextFile");
    if (module.textContext.isEmpty())
        missing << QStringLiteral("TextContext");
    if (!missing.isEmpty()) {
        console.diagnostic(input.displayName(), lines.moduleCodeLine, QStringLiteral("warning"),
                           QStringLiteral("%1 has no %2; its texts go into no translation file "
                                          "(add //**TextFile:NAME and //**TextContext:NAME)")
                               .arg(name, missing.join(QStringLiteral(" and "))));
        // This is a warning and leaves failed alone: the other catalogues are still written.
        return;
    }
    // TextFile becomes part of an output path in run, so a name that does not fit there is stopped
    // before it reaches the sources.
    const QString problem = oxErrTextFileProblem(module.textFile);
    if (!problem.isNull()) {
        console.diagnostic(input.displayName(), lines.textFileLine, QStringLiteral("error"),
                           QStringLiteral("TextFile '%1' of %2 names no file of the output "
                                          "folder: %3")
                               .arg(module.textFile, name, problem));
        run.failed = true;
        return;
    }
    // What add returns are the uses of texts left out; each gets a warning, and the module's other
    // texts go in all the same.
    for (const QString& use : run.sources.add(module, lines.texts))
        console.diagnostic(input.displayName(), 0, QStringLiteral("warning"),
                           QStringLiteral("the text of %1 holds a character that a .ts file "
                                          "cannot carry; it is not given to translators")
                               .arg(use));
}

// The catalogues named on the command line: files as they are, directories
// as their headers (*.h) and compiled catalogues (*.err).
QStringList catalogueFiles(const QStringList& arguments)
{
    QStringList files;
    for (const QString& argument : arguments) {
        // "-" is passed on as it is, even when a directory of that name exists.
        if (argument != QLatin1String("-") && QFileInfo(argument).isDir()) {
            const QDir directory(argument);
            // Sorting by name makes the order of the catalogues independent of the file system.
            // Subdirectories are not entered.
            for (const QString& name : directory.entryList(
                     {QStringLiteral("*.h"), QStringLiteral("*.err")}, QDir::Files, QDir::Name))
                files << directory.filePath(name);
        } else {
            // A path that does not exist lands here too; it is left to addCatalogue to report.
            files << argument;
        }
    }
    return files;
}

// One .ts file to write: what it holds now (read from disk, or new).
struct Target
{
    QString path;
    // Key into the collected texts, needed again when the target is updated; the path alone would
    // not give it, since it may carry a language suffix.
    QString textFile;
    TsFile file;
};

// Reads the .ts file at target.path when there is one. False after reporting
// why it cannot be updated.
bool readTarget(Target& target, Console& console)
{
    const QFileInfo info(target.path);
    // exists() follows links and is false for a dangling one. Without the second test such a link
    // would pass for a free path.
    if (!info.exists() && !info.isSymLink())
        return true;
    // Judged on the descriptor that is read, opened without waiting: a FIFO
    // or link put there since the look above is refused, never waited on.
    QFile file;
    const OxErrOpening opening = oxErrOpenRegularFile(file, target.path);
    // Refusals are tested before opened, so that a directory or link is reported as what it is and
    // not as a read error.
    if (info.isSymLink() || info.isDir() || !opening.refusal.isNull()) {
        console.diagnostic(target.path, 0, QStringLiteral("error"),
                           QStringLiteral("not a regular file; nothing is written"));
        return false;
    }
    if (!opening.opened) {
        console.diagnostic(target.path, 0, QStringLiteral("error"),
                           QStringLiteral("cannot be read: %1").arg(opening.reason));
        return false;
    }
    // The size is checked before anything is loaded, and the limit given to read below holds even
    // if the file grows in between.
    if (file.size() > MaxTsBytes) {
        console.diagnostic(target.path, 0, QStringLiteral("error"),
                           QStringLiteral("larger than 256 MiB: not a translation file; nothing "
                                          "is written"));
        return false;
    }
    TsReadError error;
    // The parser's line and column go into the report, so the translator is led to the spot in the
    // .ts file.
    if (!readTsFile(file.read(MaxTsBytes), target.file, error)) {
        console.diagnostic(target.path, error.line, error.column, QStringLiteral("error"),
                           error.text + QStringLiteral("; nothing is written"));
        return false;
    }
    return true;
}

// Gives for example "12 finished, 3 unfinished (2 new), 1 vanished"; the dropped part is added
// only when there is something to count.
QString summary(const TsCounts& counts)
{
    QString text = QStringLiteral("%1 finished, %2 unfinished (%3 new), %4 vanished")
                       .arg(counts.finished)
                       .arg(counts.unfinished)
                       .arg(counts.added)
                       .arg(counts.gone);
    if (counts.dropped > 0)
        text += QStringLiteral(", %1 dropped").arg(counts.dropped);
    return text;
}

// Goes through three stages in a fixed order: check the options, read all sources and targets,
// then write. Success is returned only if every target was saved.
Status run(const Invocation& invocation, Console& console)
{
    QStringList languages;
    for (QString language : invocation.options.values(LanguageOption)) {
        QLocale locale;
        QString problem;
        // A bad language ends the command before the output directory is created or a source is
        // opened.
        if (!languageLocale(language, locale, problem))
            return console.usageError(QStringLiteral("ts"), problem);
        // The files are named as QTranslator seeks them: de_AT, not de-AT.
        language.replace(QLatin1Char('-'), QLatin1Char('_'));
        // Compared after the replacement, so de-AT and de_AT count as one language; otherwise the
        // same path would be read and written twice.
        if (!languages.contains(language))
            languages << language;
    }
    Run run;
    // Settled before the sources are read, because addCatalogue makes the header names relative to
    // this directory.
    if (!outputDirectory(invocation.options, console, run.directory))
        return InputError;
    for (const QString& file : catalogueFiles(invocation.arguments))
        addCatalogue(file, run, console);

    // Every file is read before any is written: a source or a .ts file that
    // cannot be read leaves all of them as they are.
    QList<Target> targets;
    // With no language asked for, the list holds a single null string, so the loop below still
    // runs once and makes a name without suffix.
    const QStringList suffixes = languages.isEmpty() ? QStringList{QString()} : languages;
    const auto& files = run.sources.files();
    for (auto it = files.constBegin(); it != files.constEnd(); ++it) {
        // Two TextFiles and the languages de and fr give four targets, such as app_de.ts and
        // app_fr.ts for the TextFile app.
        for (const QString& language : suffixes) {
            Target target;
            target.textFile = it.key();
            const QString name =
                language.isNull() ? it.key() : it.key() + QLatin1Char('_') + language;
            target.path = outputPath(run.directory, name + QStringLiteral(".ts"));
            if (!readTarget(target, console)) {
                // The loop goes on after a failure to report the other unreadable targets as well;
                // the check after it keeps anything from being written.
                run.failed = true;
                continue;
            }
            // A file's own language stands; a new one gets the one asked for.
            if (target.file.language.isNull() && target.file.contexts.isEmpty())
                target.file.language = language;
            targets << target;
        }
    }
    // Covers failures from both the sources and the targets. Past this point files begin to
    // change.
    if (run.failed) {
        console.commandMessage(QStringLiteral("ts"), QStringLiteral("nothing written"));
        return InputError;
    }

    const bool noObsolete = invocation.options.isSet(NoObsoleteOption);
    Status status = Success;
    for (Target& target : targets) {
        // Merges into target.file in place and returns the counts for the summary. Targets of one
        // TextFile in several languages all take their texts from the same entry of files.
        const TsCounts counts = updateTsFile(target.file, files.value(target.textFile), noObsolete);
        QString message;
        if (!saveBytes(target.path, writeTsFile(target.file), message)) {
            console.diagnostic(target.path, 0, QStringLiteral("error"), message);
            status = InputError;
            // A failed save does not stop the others. Files saved before it stay updated, and the
            // exit status still tells of the failure.
            continue;
        }
        console.out() << target.path << '\n';
        // Flushed for each file, so a reader of standard output gets the path as soon as the file
        // is in place, before its summary follows.
        console.out().flush();
        console.commandMessage(QStringLiteral("ts"),
                               QStringLiteral("%1: %2").arg(target.path, summary(counts)));
    }
    return status;
}

} // namespace

// Describes the command for the command line and the help text; control comes back to this file
// through command.run, which is set to the run function above.
Command tsCommand()
{
    Command command;
    command.name = QStringLiteral("ts");
    command.summary =
        QStringLiteral("Write or update the Qt Linguist translation files (.ts) of catalogues.");
    command.description = QStringLiteral(
        "A SOURCE is a header, a compiled catalogue (told apart by their content) or a\n"
        "directory of them (*.h and *.err). For each TextFile of the catalogues and\n"
        "each LANG, DIR/<TextFile>_<LANG>.ts is written (without --language,\n"
        "DIR/<TextFile>.ts, with no target language): one context per TextContext,\n"
        "holding the module's name, the sub-modules' names and the error texts, each\n"
        "with its codes and symbols as a note for the translator and the header's line.\n"
        "An existing file is updated as lupdate updates one: every translation is kept,\n"
        "a new text is unfinished, a changed text offers the old translation as\n"
        "unfinished, a text that is gone becomes vanished (dropped with --no-obsolete).\n"
        "A .ts file that cannot be read, or a source with errors, leaves every file as\n"
        "it was. The path of each file written goes to standard output, its counts to\n"
        "standard error. lrelease compiles the files into the .qm files that the\n"
        "application's OxErrTranslations and 'oxerr lookup --language' read.");
    command.options = {
        CommandOption(
            languageOption(QStringLiteral("Write the translation file for LANG (repeatable).")))
            .repeatable(),
        QCommandLineOption(NoObsoleteOption,
                           QStringLiteral("Drop the messages whose text is gone instead of "
                                          "keeping them as vanished.")),
        outputDirectoryOption(QStringLiteral(".ts files"))};
    command.arguments = {CommandArgument::oneOrMore(QStringLiteral("SOURCE"))};
    command.run = run;
    return command;
}

} // namespace OxErrTool
