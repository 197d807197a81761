#include "console.h"
#include "dispatch.h"

#include "utility/oxerrstandins.h"

#include <QtCore/QCoreApplication>

#include <csignal>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#endif

namespace {

#ifndef Q_OS_WIN
// Interrupted or asked to stop, the tool removes the temporary files of the
// saves it is writing, then ends as the signal would have ended it.
extern "C" void endBySignal(int signal)
{
    OxErrStandIns::removeAll();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}
#endif

} // namespace

int main(int argc, char* argv[])
{
#ifdef SIGXFSZ
    // A file-size limit then fails the write, which the tool reports,
    // instead of ending it without a word.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
#ifdef Q_OS_WIN
    // The tool writes the same bytes on every system: a line ends with a line
    // feed, also on Windows, where the C run-time would write CR LF. A header
    // on standard input reads as the same bytes in a file.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#else
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        // A signal ignored by whoever started the tool stays ignored.
        if (std::signal(signal, endBySignal) == SIG_IGN)
            std::signal(signal, SIG_IGN);
    }
#endif
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("oxerr"));
    OxErrTool::Console console;
    return OxErrTool::run(QCoreApplication::arguments(), console);
}
