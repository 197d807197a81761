#ifndef OXERR_TOOL_WRITTENLIST_H
#define OXERR_TOOL_WRITTENLIST_H

#include "utility/oxerrfilereplacement.h"

#include <QtCore/QCommandLineOption>
#include <QtCore/QString>

#include <memory>

QT_BEGIN_NAMESPACE
class QCommandLineParser;
QT_END_NAMESPACE

namespace OxErrTool {

class Console;

/// --list FILE: the paths of the files a run writes, one a line, for a build
/// system that learns the output names only from the run (they follow the
/// headers' module codes). The list is written as the saves write their
/// files: into a stand-in beside FILE, through the descriptor that created
/// it, renamed over FILE when the run ends, also after a failure, so that
/// it names what was written. A link, FIFO or other special file at FILE is
/// refused, never followed or waited on.
class WrittenList
{
public:
    static QCommandLineOption option();

    /// Starts the list given with --list (none given: nothing to do). False
    /// after reporting that it cannot be written.
    bool open(const QCommandLineParser& options, Console& console);
    void add(const QString& path);
    /// Replaces FILE with the list. False after reporting that the list
    /// could not be written completely.
    bool close(Console& console);

private:
    QString m_path;
    std::unique_ptr<OxErrFileReplacement> m_replacement;
};

} // namespace OxErrTool

#endif // OXERR_TOOL_WRITTENLIST_H
