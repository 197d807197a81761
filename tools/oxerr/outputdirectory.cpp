/*
 * Handles the option -o/--output for commands that write files: it defines the option, creates the
 * directory and builds paths inside it. A null directory string means the current directory and is
 * passed from outputDirectory() to outputPath().
 */
#include "outputdirectory.h"

#include "console.h"

#include <QtCore/QCommandLineParser>
#include <QtCore/QDir>

namespace OxErrTool {
namespace {

const QString OutputOption = QStringLiteral("output");

} // namespace

QCommandLineOption outputDirectoryOption(const QString& what)
{
    return QCommandLineOption(
        {QStringLiteral("o"), OutputOption},
        QStringLiteral("Write the %1 into DIR (created if missing; default: the current "
                       "directory).")
            .arg(what),
        QStringLiteral("DIR"));
}

bool outputDirectory(const QCommandLineParser& options, Console& console, QString& directory)
{
    directory = QString();
    if (!options.isSet(OutputOption))
        return true;
    directory = options.value(OutputOption);
    // An empty DIR is refused instead of being taken for the current directory. mkpath() creates
    // missing parents and also succeeds when the directory already exists.
    if (directory.isEmpty() || !QDir().mkpath(directory)) {
        console.message(QStringLiteral("cannot create the output directory '%1'").arg(directory));
        return false;
    }
    return true;
}

QString outputPath(const QString& directory, const QString& fileName)
{
    // With directory "out", "a.cpp" becomes "out/a.cpp"; with a null one the name stays as it is.
    return directory.isNull() ? fileName : QDir(directory).filePath(fileName);
}

} // namespace OxErrTool
