#ifndef OXERR_TOOL_OUTPUTDIRECTORY_H
#define OXERR_TOOL_OUTPUTDIRECTORY_H

#include <QtCore/QCommandLineOption>
#include <QtCore/QString>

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

/// The path of fileName inside directory (null: the current directory).
QString outputPath(const QString& directory, const QString& fileName);

} // namespace OxErrTool

#endif // OXERR_TOOL_OUTPUTDIRECTORY_H
