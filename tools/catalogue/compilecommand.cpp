/*
 * Turns the headers named on the command line into compiled catalogue files and sums up how many
 * succeeded. The run settles its options first, then takes one header at a time: it is diagnosed,
 * its findings are reported, and the same parser object is handed on to be saved. One Run object
 * lives through the whole loop and carries the output mode, the list of written paths and the
 * table by which a second header with the same module code is refused. The option checks ahead of
 * the loop keep a catalogue and a findings document from sharing standard output.
 */
#include "cataloguecommands.h"

#include "command.h"
#include "console.h"
#include "findingkind.h"
#include "findingsdocument.h"
#include "formatoption.h"
#include "headerdiagnosis.h"
#include "inputfile.h"
#include "outputdirectory.h"
#include "quietoption.h"
#include "writtenlist.h"

#include "compiled/oxerrcompiledformat.h"
#include "header/oxerrparseraccess.h"
#include "model/oxerrcodelayout.h"
#include "utility/oxerrfilereplacement.h"

#include <oxerr/oxerrheaderfileparser.h>

#include <QtCore/QCommandLineParser>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QTemporaryDir>

#include <cstdio>
#include <memory>

namespace OxErrTool {
namespace {

const QString KeepGoingOption = QStringLiteral("keep-going");
// Serves both the check of the option and its help. A new format also needs a branch at the end of
// runCompile, since whatever is not Text collects a document that has to be written there.
const QStringList Formats{Format::Text, Format::Json, Format::Sarif};

struct Run
{
    // Stays null with "-o -", as no folder is prepared then; reportStaleStandIns takes null for
    // the current folder.
    QString directory;
    bool quiet = false;
    // --format json or sarif: the findings go to standard output as one
    // document, the paths written to standard error.
    bool document = false;
    // "-o -": the one catalogue goes to standard output.
    bool toStandardOutput = false;
    // Set only by writeToStandardOutput. As a member the folder outlives that call and is removed
    // when the Run of runCompile is destroyed.
    std::unique_ptr<QTemporaryDir> scratch;
    // Output base name to the header that gave it.
    QHash<QString, QString> written;
    // Opened before the first header is read and closed after the last; it gets the paths of saved
    // files, so "-o -" adds nothing to it.
    WrittenList list;
};

// The library saves to files only: the catalogue is saved in a scratch
// directory and copied to standard output.
bool writeToStandardOutput(OxErrHeaderFileParser& converter, Run& run, Console& console)
{
    run.scratch.reset(new QTemporaryDir);
    const QString path = run.scratch->filePath(QStringLiteral("catalogue.err"));
    QString message;
    // isValid() is tested first, so path is not used when the folder could not be made.
    if (!run.scratch->isValid() || !converter.saveBinaryFile(path, message)) {
        // If the folder failed, saveBinaryFile was not called and message is still empty; the
        // folder's own error is shown instead.
        console.message(QStringLiteral("cannot make the catalogue for standard output: %1")
                            .arg(message.isEmpty() ? run.scratch->errorString() : message));
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    // Text waiting in this stream has to leave before the bytes that go through stdio, or the two
    // could come out in the wrong order.
    console.out().flush();
    // Written as raw bytes because a catalogue is binary. fwrite may only fill a buffer, so a full
    // disk can show up as late as fflush; either failure makes the header count as failed.
    return std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) ==
               size_t(bytes.size()) &&
           std::fflush(stdout) == 0;
}

// Writes the catalogue that was checked. Returns false after reporting why
// nothing was written.
bool writeCatalogue(OxErrHeaderFileParser& converter, const QString& header, Run& run,
                    Console& console)
{
    const OxErrModule& module = OxErrParserAccess::module(converter);
    const quint32 moduleCode = OxErrCode::bits(module.moduleCode);
    const QString baseName = OxErrCompiledFormat::fileBaseName(moduleCode);
    // Files are named by module code alone: two headers with the code 0x00000400 both lead to
    // 0x00000400.err. The first to be saved keeps the name and the later one is refused.
    const auto earlier = run.written.constFind(baseName);
    if (earlier != run.written.constEnd()) {
        console.diagnostic(header, 0, QStringLiteral("error"),
                           QStringLiteral("module code %1 is also given by %2; nothing is written "
                                          "for this header")
                               .arg(baseName, *earlier));
        return false;
    }
    // Leaves before the table and the list are touched: runCompile lets only one header through in
    // this mode, and there is no file to name.
    if (run.toStandardOutput)
        return writeToStandardOutput(converter, run, console);
    const QString path = outputPath(run.directory, OxErrCompiledFormat::fileName(moduleCode));
    QString message;
    // Reported against the file that could not be written, with the
    // system's reason.
    if (!saveOutput(
            path, [&](QString& error) { return converter.saveBinaryFile(path, error); }, message)) {
        console.diagnostic(path, 0, QStringLiteral("error"), message);
        return false;
    }
    // Entered only after a successful save, so with --keep-going a header whose save failed does
    // not block a later one with the same module code.
    run.written.insert(baseName, header);
    run.list.add(path);
    // Quiet drops the printed path only; the list already has it.
    if (run.quiet)
        return true;
    if (run.document)
        console.commandMessage(QStringLiteral("compile"), QStringLiteral("wrote %1").arg(path));
    else
        console.out() << path << '\n';
    return true;
}

// A save killed by SIGKILL (or a power cut) cannot remove its temporary
// file; the next compile into the folder names what it finds of them.
void reportStaleStandIns(const QString& directory, Console& console)
{
    const QDir dir(directory.isNull() ? QStringLiteral(".") : directory);
    // Without QDir::Hidden, names that begin with a dot would be left out on Unix. Nothing is
    // deleted here, since a save still running may own the file.
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        if (OxErrFileReplacement::isStandInName(name))
            console.diagnostic(outputPath(directory, name), 0, QStringLiteral("warning"),
                               QStringLiteral("a temporary file left by an interrupted save; "
                                              "remove it unless another oxerr run is writing "
                                              "into this folder"));
    }
}

// A catalogue without any error code is written only with a word: where
// nothing else is wrong, it is rarely what the author meant.
void warnOfEmptyCatalogue(HeaderDiagnosis& diagnosis, const OxErrHeaderFileParser& converter)
{
    // Silent where the parse failed, an error is already found or the header has no annotations:
    // an empty catalogue is then no news of its own.
    if (!diagnosis.parsed || diagnosis.hasErrors() || !diagnosis.annotated())
        return;
    // One code in any sub-module is enough to return; a module without sub-modules falls through
    // to the warning.
    for (const OxErrSubModule& subModule : OxErrParserAccess::module(converter).subModules) {
        if (!subModule.errorCodes.isEmpty())
            return;
    }
    diagnosis.diagnostics.append(
        finding(Finding::EmptyCatalogue, 0,
                QStringLiteral("the header files no error code, so its catalogue is empty: put "
                               "the error defines between '//**ErrBeginGlobalErrorCodes' and "
                               "'//**ErrEndErrorCodes', each after its '//**Text:' line")));
}

// Takes both wordings whole because the noun is not the last word: 1 gives "1 header compiled", 0
// and 2 give "0 headers compiled" and "2 headers compiled".
QString countOf(int n, const char* one, const char* many)
{
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
}

Status runCompile(const Invocation& invocation, Console& console)
{
    Run run;
    QString problem;
    const QString format = chosenFormat(invocation.options, Formats, problem);
    if (format.isNull())
        return console.usageError(QStringLiteral("compile"), problem);
    run.document = format != Format::Text;
    run.toStandardOutput = writesToStandardOutput(invocation.options);
    // This check and the next come before a folder is prepared or the list opened, so these usage
    // errors leave nothing behind.
    if (run.toStandardOutput && invocation.arguments.size() > 1)
        return console.usageError(QStringLiteral("compile"),
                                  QStringLiteral("-o - writes one catalogue; %1 headers are given")
                                      .arg(invocation.arguments.size()));
    if (run.toStandardOutput && run.document)
        return console.usageError(QStringLiteral("compile"),
                                  QStringLiteral("-o - writes the catalogue to standard output, "
                                                 "where --format %1 writes the findings")
                                      .arg(format));
    if (!run.toStandardOutput && !outputDirectory(invocation.options, console, run.directory))
        return InputError;
    if (!run.toStandardOutput)
        reportStaleStandIns(run.directory, console);
    // A list that cannot be opened ends the run here, before any catalogue is written.
    if (!run.list.open(invocation.options, console))
        return InputError;
    FindingOptions options;
    if (!readFindingOptions(invocation, options, problem))
        return console.usageError(QStringLiteral("compile"), problem);
    run.quiet = isQuiet(invocation.options);
    const bool keepGoing = invocation.options.isSet(KeepGoingOption);
    FindingsDocument document;
    int compiled = 0;
    int failed = 0;
    for (const QString& header : invocation.arguments) {
        InputFile input(header);
        // One read: what is checked is what is written.
        OxErrHeaderFileParser converter;
        // A compiled catalogue given as input is not parsed; it gets a ready-made diagnosis, and
        // converter stays unfilled.
        const bool refused = input.isCompiledContainer();
        HeaderDiagnosis diagnosis =
            refused ? refusedCompiledCatalogue() : diagnoseHeader(input, converter);
        // Has to come before the findings are reported and before fails() is asked, so that the
        // added warning is shown, counted and, with --werror, able to stop the header.
        if (!refused)
            warnOfEmptyCatalogue(diagnosis, converter);
        if (run.document) {
            document.add(input.displayName(), FindingsDocument::sourceOf(input), diagnosis,
                         options);
            // The summary counts them as it counts those shown as text.
            for (const Diagnostic& d : diagnosis.diagnostics) {
                if (options.shows(d))
                    console.countFinding(options.severity(d) == Diagnostic::Error
                                             ? QStringLiteral("error")
                                             : QStringLiteral("warning"));
            }
        } else {
            diagnosis.report(console, input.displayName(), options);
        }
        // The order of the operands matters, as writeCatalogue writes the file. Testing refused by
        // itself keeps a compiled catalogue out whatever the finding options say.
        const bool ok = !refused && !diagnosis.fails(options) &&
                        writeCatalogue(converter, input.displayName(), run, console);
        if (ok) {
            ++compiled;
            continue;
        }
        ++failed;
        if (!keepGoing)
            break;
    }
    // Reached after an early stop as well, so the document is complete and holds the findings of
    // the headers tried so far.
    if (format == Format::Json)
        document.writeJson(console.out());
    else if (format == Format::Sarif)
        document.writeSarif(console.out());
    // Of five headers where the second fails without --keep-going, compiled is 1 and failed is 1,
    // which leaves 3 not tried.
    const int skipped = invocation.arguments.size() - compiled - failed;
    // Closed also after a failure: the list names what was written.
    const bool listed = run.list.close(console);
    // Quiet hides the summary of a full success only; after a failed header or a list that did not
    // close it is still printed.
    if (failed == 0 && listed && run.quiet)
        return Success;
    QString summary = countOf(compiled, "header compiled", "headers compiled") +
                      QStringLiteral(", %1 failed").arg(failed);
    if (skipped > 0)
        summary += QStringLiteral(", %1 not tried (stopped at the first failure; "
                                  "--keep-going goes on)")
                       .arg(skipped);
    const QString counts = console.findingCounts();
    if (!counts.isNull())
        summary += QStringLiteral(" (%1)").arg(counts);
    console.commandMessage(QStringLiteral("compile"), summary);
    return failed == 0 && listed ? Success : InputError;
}

} // namespace

Command compileCommand()
{
    Command command;
    command.name = QStringLiteral("compile");
    command.summary = QStringLiteral("Compile error headers into catalogue files (*.err).");
    command.description = QStringLiteral(
        "Each header becomes DIR/0xMMMMMMMM.err, named after its module code, and\n"
        "the path of every file written is printed; a last line on standard error\n"
        "says how many headers were compiled and how many failed. Each header is read\n"
        "once ('-' reads standard input) and checked as 'oxerr check' checks it; a\n"
        "header with an error (or, with --werror, a warning) gets no file, nor does a\n"
        "header with the module code of an earlier one of the same run. Compiling\n"
        "stops at the first such header unless --keep-going is given. '-o -' writes\n"
        "the catalogue of one header to standard output. The findings\n"
        "take the options of 'oxerr check' (see 'oxerr help check'). --format json\n"
        "or sarif writes them as check does, as one document on standard output, and\n"
        "the paths written go to standard error.");
    // This assignment has to stay ahead of the two additions below, which it would otherwise wipe
    // out.
    command.options = {
        outputDirectoryOption(QStringLiteral("files")),
        QCommandLineOption(
            KeepGoingOption,
            QStringLiteral("Compile the other headers after a header with errors."))};
    command.options += findingOptionList();
    command.options += {formatOption(Formats), quietOption(), WrittenList::option()};
    // With "-o -" runCompile tests only for more than one header; that there is at least one is
    // required here.
    command.arguments = {CommandArgument::oneOrMore(QStringLiteral("HEADER"))};
    command.run = runCompile;
    return command;
}

} // namespace OxErrTool
