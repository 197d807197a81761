#include "command.h"
#include "console.h"

#include <QtCore/QCoreApplication>

#include <csignal>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#endif

int main(int argc, char* argv[])
{
#ifdef SIGXFSZ
    // A file-size limit then fails the write, which the tool reports,
    // instead of ending it without a word.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
#ifdef Q_OS_WIN
    // The tool writes the same bytes on every system: a line ends with a line
    // feed, also on Windows, where the C run-time would write CR LF.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("oxerr"));
    OxErrTool::Console console;
    return OxErrTool::run(QCoreApplication::arguments(), console);
}
