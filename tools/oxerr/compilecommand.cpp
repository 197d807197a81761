/*
 * Compiles error headers one after the other into binary catalogue files. Each header is diagnosed
 * and its findings reported first; only one without errors goes on to compileHeader, which derives
 * the file name, saves the file and records it. The written map lasts for one run and connects its
 * headers: a second header with the same base name is turned away instead of overwriting the first
 * one's file.
 */
#include "command.h"
#include "console.h"
#include "headerdiagnosis.h"
#include "outputdirectory.h"
#include "writtenlist.h"

#include "compiled/oxerrcompiledformat.h"

#include <oxerr/oxerrheaderfileparser.h>

#include <QtCore/QCommandLineParser>
#include <QtCore/QHash>

namespace OxErrTool {
namespace {

const QString KeepGoingOption = QStringLiteral("keep-going");

// Compiles one header that has no errors. Returns false after reporting why
// nothing was written.
bool compileHeader(const QString& header, const QString& directory,
                   QHash<QString, QString>& written, WrittenList& list, Console& console)
{
    // One converter must serve both steps: saveBinaryFile is given only the output path, so the
    // header's content has to come from the earlier outputFileBaseName call.
    OxErrHeaderFileParser converter;
    const QString baseName = converter.outputFileBaseName(header);
    // If a.h and b.h both give 0x00000001, a.h is written and b.h is refused with a message naming
    // a.h.
    const auto earlier = written.constFind(baseName);
    if (earlier != written.constEnd()) {
        console.diagnostic(header, 0, QStringLiteral("error"),
                           QStringLiteral("module code %1 is also given by %2; nothing is written "
                                          "for this header")
                               .arg(baseName, *earlier));
        return false;
    }
    const QString fileName = baseName + OxErrCompiledFormat::fileSuffix();
    const QString path = outputPath(directory, fileName);
    QString message;
    if (!saveOutput(
            path, [&](QString& error) { return converter.saveBinaryFile(path, error); }, message)) {
        console.diagnostic(header, 0, QStringLiteral("error"), message);
        return false;
    }
    // Recorded only after a successful save, so a header that could not be saved does not block a
    // later one with the same base name, and the list names no file that failed.
    written.insert(baseName, header);
    list.add(path);
    console.out() << path << '\n';
    return true;
}

Status run(const Invocation& invocation, Console& console)
{
    QString directory;
    WrittenList list;
    // Both are settled before the first header is read, so a failure here leaves no catalogue
    // written.
    if (!outputDirectory(invocation.options, console, directory) ||
        !list.open(invocation.options, console))
        return InputError;
    const bool keepGoing = invocation.options.isSet(KeepGoingOption);
    Status status = Success;
    QHash<QString, QString> written;
    for (const QString& header : invocation.arguments) {
        const HeaderDiagnosis diagnosis = diagnoseHeader(header);
        diagnosis.report(console, header, true, false);
        if (diagnosis.hasErrors() || !compileHeader(header, directory, written, list, console)) {
            // Nothing sets the status back, so with --keep-going one bad header makes the whole
            // run end in InputError even if the later ones succeed.
            status = InputError;
            if (!keepGoing)
                break;
        }
    }
    // Reached after an early stop too, so the list is closed with the files written until then.
    if (!list.close(console))
        status = InputError;
    return status;
}

} // namespace

Command compileCommand()
{
    Command command;
    command.name = QStringLiteral("compile");
    command.syntax = QStringLiteral("[-o DIR] [--keep-going] [--list FILE] HEADER...");
    command.summary = QStringLiteral("Compile error headers into catalogue files (*.err).");
    command.description =
        QStringLiteral("Each header becomes DIR/0xMMMMMMMM.err, named after its module code, and\n"
                       "the path of every file written is printed. A header with an error (a\n"
                       "parser message, no module code, or the module code of an earlier header\n"
                       "of the same run) gets no file, and compiling stops there unless\n"
                       "--keep-going is given. Warnings are shown as 'oxerr check' shows them.");
    command.options = {
        outputDirectoryOption(QStringLiteral("files")),
        QCommandLineOption(KeepGoingOption,
                           QStringLiteral("Compile the other headers after a header with errors.")),
        WrittenList::option()};
    command.minArguments = 1;
    command.argumentName = QStringLiteral("HEADER");
    // The name also stands for the tool's entry point declared in command.h; the pointer's type
    // picks the overload that takes an Invocation.
    command.run = run;
    return command;
}

} // namespace OxErrTool
