#include "command.h"
#include "console.h"

#include <QtCore/QCoreApplication>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("oxerr"));
    OxErrTool::Console console;
    return OxErrTool::run(QCoreApplication::arguments(), console);
}
