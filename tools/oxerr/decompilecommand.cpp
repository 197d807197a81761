#include "command.h"
#include "console.h"
#include "outputdirectory.h"

#include "compiled/oxerrcompiledformat.h"
#include "header/oxerrparseraccess.h"

#include <oxerr/oxerrheaderfileparser.h>

#include <QtCore/QCommandLineParser>
#include <QtCore/QHash>

#include <algorithm>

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

// The name as a message shows it: control characters as \xNN.
QString shownName(const QString& name)
{
    // Kept apart from an empty name, which comes out as ''.
    if (name.isNull())
        return QStringLiteral("(null)");
    QString shown = QStringLiteral("'");
    for (const QChar c : name) {
        // Two digits are enough, as control characters end at 0x9F: a line feed, value 10, becomes
        // \x0a, so a name from the file cannot break the message into several lines.
        if (isControlCharacter(c))
            shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return shown + QLatin1Char('\'');
}

bool decompile(const QString& file, const QString& directory, QHash<QString, QString>& written,
               Console& console)
{
    const QString error = QStringLiteral("error");
    OxErrHeaderFileParser converter;
    QString message;
    if (!converter.parseBinaryFile(file, message)) {
        console.diagnostic(file, 0, error, message);
        return false;
    }
    // The header's base name as outputFileBaseName() would return it, without
    // reading the file a second time.
    const QString baseName = OxErrParserAccess::module(converter).headerBaseName;
    // Must come before the path is built, since the name is content of the input: "../x" holds a
    // slash and is refused here.
    if (!isPlainFileName(baseName)) {
        console.diagnostic(file, 0, error,
                           QStringLiteral("the catalogue's header name %1 is no plain file name; "
                                          "nothing is written")
                               .arg(shownName(baseName)));
        return false;
    }
    // If a/one.err and b/two.err both carry the base name "x", the second is refused and the
    // message names the first, instead of x.h being overwritten.
    const auto earlier = written.constFind(baseName);
    if (earlier != written.constEnd()) {
        console.diagnostic(file, 0, error,
                           QStringLiteral("header %1.h is also made from %2; nothing is written "
                                          "for this file")
                               .arg(baseName, *earlier));
        return false;
    }
    const QString fileName = baseName + QLatin1String(".h");
    const QString path = outputPath(directory, fileName);
    if (!saveOutput(
            path, [&](QString& error) { return converter.saveHeaderFile(path, error); }, message)) {
        console.diagnostic(file, 0, error, message);
        return false;
    }
    // Recorded only after the save succeeded, so a failed file does not block a later one with the
    // same base name.
    written.insert(baseName, file);
    console.out() << path << '\n';
    return true;
}

Status run(const Invocation& invocation, Console& console)
{
    // A loop of its own, ahead of any writing: a wrong suffix on the last argument ends the
    // command before the first header is made.
    for (const QString& file : invocation.arguments) {
        if (!OxErrCompiledFormat::hasFileSuffix(file))
            return console.usageError(
                QStringLiteral("decompile"),
                QStringLiteral("'%1' is no compiled catalogue (*.err)").arg(file));
    }
    QString directory;
    if (!outputDirectory(invocation.options, console, directory))
        return InputError;
    Status status = Success;
    QHash<QString, QString> written;
    // A file that fails does not stop the others; the status stays InputError even if later files
    // succeed.
    for (const QString& file : invocation.arguments) {
        if (!decompile(file, directory, written, console))
            status = InputError;
    }
    return status;
}

} // namespace

Command decompileCommand()
{
    Command command;
    command.name = QStringLiteral("decompile");
    command.syntax = QStringLiteral("[-o DIR] FILE.err...");
    command.summary = QStringLiteral("Turn compiled catalogues back into error headers.");
    command.description =
        QStringLiteral("Each file becomes DIR/NAME.h, where NAME is the base name of the header\n"
                       "it was compiled from; the path of every header written is printed.");
    command.options = {outputDirectoryOption(QStringLiteral("headers"))};
    command.minArguments = 1;
    command.argumentName = QStringLiteral("FILE.err");
    command.run = run;
    return command;
}

} // namespace OxErrTool
