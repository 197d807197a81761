#ifndef OXERR_TOOL_OUTPUTDIRECTORY_H
#define OXERR_TOOL_OUTPUTDIRECTORY_H

#include <QtCore/QByteArray>
#include <QtCore/QCommandLineOption>
#include <QtCore/QString>

#include <functional>

QT_BEGIN_NAMESPACE
class QCommandLineParser;
QT_END_NAMESPACE

namespace OxErrTool {

class Console;

/// -o DIR, --output DIR: where a command writes its files (what: "files",
/// "headers", for the help text).
QCommandLineOption outputDirectoryOption(const QString& what);

/// The directory given with -o, created if missing, or a null string for the
/// current directory. False after reporting that it cannot be created.
bool outputDirectory(const QCommandLineParser& options, Console& console, QString& directory);

/// Whether -o is "-": a command that writes one file writes it to standard
/// output.
bool writesToStandardOutput(const QCommandLineParser& options);

/// The path of fileName inside directory (null: the current directory).
QString outputPath(const QString& directory, const QString& fileName);

/// Runs a save of the library into path. On failure the message is the
/// library's, followed by the path and the system's reason where the system
/// gave one: "Failed to write file '0x00300000.err'! (out/0x00300000.err:
/// File too large)".
bool saveOutput(const QString& path, const std::function<bool(QString&)>& save, QString& message);

/// Writes bytes as the file at path, the way the library saves: the file is
/// replaced only when everything was written, and what stands at the path
/// other than a regular file is refused and left as it is. Messages as
/// saveOutput's.
bool saveBytes(const QString& path, const QByteArray& bytes, QString& message);

} // namespace OxErrTool

#endif // OXERR_TOOL_OUTPUTDIRECTORY_H
