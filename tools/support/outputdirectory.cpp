/*
 * Handles the -o option for the commands that write files and does the writing itself. A command
 * resolves its directory with outputDirectory, builds each path with outputPath, and saves through
 * saveOutput, or through saveBytes when it already holds the bytes. Failures come back as false
 * with a message for the caller to print, except that outputDirectory prints its own.
 */
#include "outputdirectory.h"

#include "console.h"

#include "utility/oxerrfilereplacement.h"

#include <QtCore/QCommandLineParser>
#include <QtCore/QDir>

#include <cerrno>

namespace OxErrTool {
namespace {

const QString OutputOption = QStringLiteral("output");

} // namespace

QCommandLineOption outputDirectoryOption(const QString& what)
{
    return QCommandLineOption(
        {QStringLiteral("o"), OutputOption},
        QStringLiteral("Write the %1 into DIR (created if missing; default: the current "
                       "directory; '-': one file to standard output).")
            .arg(what),
        QStringLiteral("DIR"));
}

bool outputDirectory(const QCommandLineParser& options, Console& console, QString& directory)
{
    // Cleared first, so a caller's old value cannot pass for a directory; null means -o was not
    // given.
    directory = QString();
    if (!options.isSet(OutputOption))
        return true;
    directory = options.value(OutputOption);
    // mkpath also succeeds for a directory that already exists, so what fails here is an empty
    // name or a path that cannot be made.
    if (directory.isEmpty() || !QDir().mkpath(directory)) {
        console.message(QStringLiteral("cannot create the output directory '%1'").arg(directory));
        return false;
    }
    return true;
}

bool writesToStandardOutput(const QCommandLineParser& options)
{
    return options.isSet(OutputOption) && options.value(OutputOption) == QLatin1String("-");
}

QString outputPath(const QString& directory, const QString& fileName)
{
    return directory.isNull() ? fileName : QDir(directory).filePath(fileName);
}

bool saveOutput(const QString& path, const std::function<bool(QString&)>& save, QString& message)
{
    // The library's messages carry no system error; the failed call that
    // ended the save leaves it in errno. A refusal of what stands at the
    // path already says why, and no call failed for it.
    errno = 0;
    if (save(message))
        return true;
    // Copied before the message is built, since the string work below may change errno.
    const int reason = errno;
    // The "!, " is the mark of a refusal, as in the message saveBytes builds from
    // replacement.refusal().
    if (reason != 0 && !message.contains(QLatin1String("!, ")))
        message += QStringLiteral(" (%1: %2)").arg(path, qt_error_string(reason));
    return false;
}

bool saveBytes(const QString& path, const QByteArray& bytes, QString& message)
{
    return saveOutput(
        path,
        [&](QString& error) {
            OxErrFileReplacement replacement(path);
            const QString refusal = replacement.refusal();
            if (!refusal.isNull()) {
                error =
                    QStringLiteral("Failed to open file '%1' for writing!, %2").arg(path, refusal);
                return false;
            }
            if (!replacement.begin()) {
                error = QStringLiteral("Failed to open file '%1' for writing!").arg(path);
                return false;
            }
            // A short write counts as a failure, and commit is not reached after one.
            if (replacement.device().write(bytes) != bytes.size() || !replacement.commit()) {
                error = QStringLiteral("Failed to write file '%1'!").arg(path);
                return false;
            }
            return true;
        },
        message);
}

} // namespace OxErrTool
