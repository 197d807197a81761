#include <oxerr/oxerrheaderfileparser.h>

#include "header/oxerrparseraccess.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTextStream>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2 || args.first() != QLatin1String("check")) {
        err << "usage: oxerr check HEADER...\n";
        return 2;
    }
    int status = 0;
    for (const QString& path : args.mid(1)) {
        OxErrHeaderFileParser parser;
        QString message;
        const bool ok = parser.parseHeaderFile(path, message);
        const OxErrModule& module = OxErrParserAccess::module(parser);
        out << path << ": module " << QString::asprintf("0x%08X", unsigned(module.moduleCode))
            << " " << module.moduleName << '\n';
        for (const OxErrSubModule& sub : module.subModules) {
            out << "  " << QString::asprintf("0x%08X", unsigned(sub.code)) << ' ' << sub.symbol
                << " \"" << sub.name << "\"\n";
            for (const OxErrSymbolText& e : sub.errorCodes)
                out << "    " << QString::asprintf("0x%08X", unsigned(e.code)) << ' ' << e.symbol
                    << " \"" << e.text << "\"\n";
        }
        out.flush();
        if (!ok || !message.isEmpty() || !parser.isValid()) {
            err << path << ": error: " << (message.isEmpty() ? QStringLiteral("no module code") : message) << '\n';
            err.flush();
            status = 1;
        }
    }
    return status;
}
