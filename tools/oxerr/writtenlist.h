#ifndef OXERR_TOOL_WRITTENLIST_H
#define OXERR_TOOL_WRITTENLIST_H

#include <QtCore/QCommandLineOption>
#include <QtCore/QFile>
#include <QtCore/QString>

QT_BEGIN_NAMESPACE
class QCommandLineParser;
QT_END_NAMESPACE

namespace OxErrTool {

class Console;

/// --list FILE: the paths of the files a run writes, one a line, for a build
/// system that learns the output names only from the run (they follow the
/// headers' module codes). Each path is added as soon as its file is
/// written, so the list is complete also when the run fails later.
class WrittenList
{
public:
    static QCommandLineOption option();

    /// Creates or truncates the file given with --list (none given: nothing
    /// to do). False after reporting that it cannot be written.
    bool open(const QCommandLineParser& options, Console& console);
    void add(const QString& path);
    /// False after reporting that the list could not be written completely.
    bool close(Console& console);

private:
    QFile m_file;
};

} // namespace OxErrTool

#endif // OXERR_TOOL_WRITTENLIST_H
