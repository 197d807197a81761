#include "command.h"
#include "console.h"

#include <QtCore/QCoreApplication>

#include <csignal>

int main(int argc, char* argv[])
{
#ifdef SIGXFSZ
    // A file-size limit then fails the write, which the tool reports,
    // instead of ending it without a word.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("oxerr"));
    OxErrTool::Console console;
    return OxErrTool::run(QCoreApplication::arguments(), console);
}
