#include "cataloguecommands.h"

#include "cheadersafety.h"
#include "command.h"
#include "console.h"
#include "displaytext.h"
#include "inputfile.h"
#include "outputdirectory.h"
#include "quietoption.h"
#include "samecontent.h"

#include "header/oxerrheaderwriter.h"
#include "header/oxerrparseraccess.h"

#include <oxerr/oxerrheaderfileparser.h>

#include <QtCore/QCommandLineParser>
#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QTextStream>

#include <algorithm>

#include <cstdio>

namespace OxErrTool {
namespace {

bool isControlCharacter(QChar c)
{
    return c.category() == QChar::Other_Control;
}

// The base name comes from the file's content: it must stay a plain file name
// inside the output directory. A NUL would cut the name short where the
// system takes it, and control characters have no place in a file name.
bool isPlainFileName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           std::none_of(name.cbegin(), name.cend(), isControlCharacter);
}

// The name as a message shows it: in quotes, control characters as \xNN.
QString shownName(const QString& name)
{
    if (name.isNull())
        return QStringLiteral("(null)");
    return QLatin1Char('\'') + displayText(name) + QLatin1Char('\'');
}

const QString ForceOption = QStringLiteral("force");

struct Run
{
    QString directory;
    // "-o -": the one header goes to standard output.
    bool toStandardOutput = false;
    bool quiet = false;
    bool force = false;
    // The guard's date and time, one for the whole run.
    QDateTime at;
    // Header base name to the file that gave it.
    QHash<QString, QString> written;
};

// SOURCE_DATE_EPOCH (seconds since 1970, UTC) makes regenerated headers
// reproducible; without it the guard holds the local time of the run.
bool guardTime(Console& console, QDateTime& at)
{
    const QByteArray epoch = qgetenv("SOURCE_DATE_EPOCH");
    if (epoch.isNull()) {
        at = QDateTime::currentDateTime();
        return true;
    }
    bool ok = false;
    const qlonglong seconds = epoch.toLongLong(&ok);
    if (!ok || seconds < 0) {
        console.message(QStringLiteral("SOURCE_DATE_EPOCH '%1' is no number of seconds since "
                                       "1970; unset it or give a number such as 1700000000")
                            .arg(QString::fromLocal8Bit(epoch)));
        return false;
    }
    at = QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
    return true;
}

// An existing header that differs from what would be written is kept unless
// --force is given: it may be the hand-written source of the catalogue.
bool mayWrite(const OxErrModule& module, const QString& path, const QString& file, const Run& run,
              bool& unchanged, Console& console)
{
    unchanged = false;
    // Only a regular file is compared; the save refuses links and special
    // files itself.
    const QFileInfo target(path);
    if (run.force || target.isSymLink() || !target.isFile())
        return true;
    // A module that the save refuses is left to it, with its message.
    if (!OxErrHeaderWriter::findLineBreak(module).isNull())
        return true;
    const QString guard =
        OxErrHeaderWriter::guardName(module.headerBaseName, run.at.date(), run.at.time());
    if (holdsSameContent(path,
                         [&](QTextStream& out) { OxErrHeaderWriter::write(out, module, guard); })) {
        unchanged = true;
        return true;
    }
    console.diagnostic(path, 0, QStringLiteral("error"),
                       QStringLiteral("exists and differs from the header made from %1; it is "
                                      "kept (--force replaces it)")
                           .arg(file));
    return false;
}

// The header as save() would write it, on standard output.
bool writeToStandardOutput(const OxErrModule& module, const QString& file, const Run& run,
                           Console& console)
{
    const QString lineBreak = OxErrHeaderWriter::findLineBreak(module);
    if (!lineBreak.isNull()) {
        console.diagnostic(file, 0, QStringLiteral("error"),
                           QStringLiteral("%1 holds a line break, which no header line can "
                                          "hold; nothing is written")
                               .arg(lineBreak));
        return false;
    }
    const QByteArray header = OxErrHeaderWriter::render(module, run.at);
    console.out().flush();
    return std::fwrite(header.constData(), 1, size_t(header.size()), stdout) ==
               size_t(header.size()) &&
           std::fflush(stdout) == 0;
}

bool decompile(const QString& file, Run& run, Console& console)
{
    const QString error = QStringLiteral("error");
    // A pipe or device would be read by the container format as it goes.
    if (QFileInfo::exists(file) && !QFileInfo(file).isFile()) {
        console.diagnostic(file, 0, error,
                           QStringLiteral("compiled catalogues are read from regular files only; "
                                          "copy it into a file first"));
        return false;
    }
    OxErrHeaderFileParser converter;
    QString message;
    if (!converter.parseBinaryFile(file, message)) {
        console.diagnostic(file, 0, error, message);
        return false;
    }
    // The header's base name as outputFileBaseName() would return it, without
    // reading the file a second time.
    const QString baseName = OxErrParserAccess::module(converter).headerBaseName;
    if (!isPlainFileName(baseName)) {
        console.diagnostic(file, 0, error,
                           QStringLiteral("the catalogue's header name %1 is no plain file name; "
                                          "nothing is written")
                               .arg(shownName(baseName)));
        return false;
    }
    // A value that a C compiler would read otherwise than the catalogue
    // means is refused before anything is compared or written.
    const QString unsafe = findUnsafeValue(OxErrParserAccess::module(converter));
    if (!unsafe.isNull()) {
        console.diagnostic(file, 0, error, unsafe + QStringLiteral("; nothing is written"));
        return false;
    }
    const auto earlier = run.written.constFind(baseName);
    if (earlier != run.written.constEnd()) {
        console.diagnostic(file, 0, error,
                           QStringLiteral("header %1.h is also made from %2; nothing is written "
                                          "for this file")
                               .arg(baseName, *earlier));
        return false;
    }
    const QString fileName = baseName + QLatin1String(".h");
    const QString path = outputPath(run.directory, fileName);
    const OxErrModule& module = OxErrParserAccess::module(converter);
    if (run.toStandardOutput)
        return writeToStandardOutput(module, file, run, console);
    const QString shared = OxErrHeaderWriter::findSharedErrorBlock(module);
    if (!shared.isNull())
        console.diagnostic(file, 0, QStringLiteral("warning"),
                           QStringLiteral("the header cannot give this catalogue back as it is: "
                                          "%1; give the sub-modules their own symbols")
                               .arg(shared));
    bool unchanged = false;
    if (!mayWrite(module, path, file, run, unchanged, console))
        return false;
    if (!unchanged && !saveOutput(
                          path,
                          [&](QString& failure) {
                              return OxErrHeaderWriter::save(module, path, run.at, failure);
                          },
                          message)) {
        console.diagnostic(path, 0, error, message);
        return false;
    }
    run.written.insert(baseName, file);
    if (!run.quiet)
        console.out() << path << '\n';
    return true;
}

Status run(const Invocation& invocation, Console& console)
{
    // Told by content: a header named *.err is still a header.
    for (const QString& file : invocation.arguments) {
        const InputFile input(file);
        if (input.isRegularFile() && !input.holdsCompiledCatalogue())
            return console.usageError(
                QStringLiteral("decompile"),
                QStringLiteral("'%1' is a header, no compiled catalogue").arg(file));
    }
    Run run;
    run.force = invocation.options.isSet(ForceOption);
    run.toStandardOutput = writesToStandardOutput(invocation.options);
    run.quiet = isQuiet(invocation.options);
    if (run.toStandardOutput && invocation.arguments.size() > 1)
        return console.usageError(QStringLiteral("decompile"),
                                  QStringLiteral("-o - writes one header; %1 files are given")
                                      .arg(invocation.arguments.size()));
    if (!guardTime(console, run.at) ||
        (!run.toStandardOutput && !outputDirectory(invocation.options, console, run.directory)))
        return InputError;
    Status status = Success;
    for (const QString& file : invocation.arguments) {
        if (!decompile(file, run, console))
            status = InputError;
    }
    return status;
}

} // namespace

Command decompileCommand()
{
    Command command;
    command.name = QStringLiteral("decompile");
    command.summary = QStringLiteral("Turn compiled catalogues back into error headers.");
    command.description = QStringLiteral(
        "Each file becomes DIR/NAME.h, where NAME is the base name of the header\n"
        "it was compiled from; the path of every header written is printed (not with\n"
        "-q). '-o -' writes the one header to standard output. An\n"
        "existing header that differs is kept (it may be the hand-written source)\n"
        "unless --force is given. The guard line holds the date and time of the run,\n"
        "or those of SOURCE_DATE_EPOCH (seconds since 1970, UTC) where it is set. A\n"
        "catalogue that a C compiler would read otherwise in its header is refused: a\n"
        "name or text ending in a line continuation ('\\' or '?\?/'), a symbol that is no\n"
        "C identifier, a header name of other characters than letters, digits and '_'.");
    command.options = {
        CommandOption(outputDirectoryOption(QStringLiteral("headers")))
            .shownAs(QStringLiteral("DIR|-")),
        QCommandLineOption(ForceOption, QStringLiteral("Replace existing headers that differ.")),
        quietOption()};
    command.arguments = {CommandArgument::oneOrMore(QStringLiteral("FILE.err"))};
    command.run = run;
    return command;
}

} // namespace OxErrTool
