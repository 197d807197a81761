/*
 * Gathers the modules of a reference page, from the installed catalogues or from sources named by
 * a user, and pairs each record with where it was read. Named sources are first read into one
 * list, directories through CatalogueSet and single files through readFile; only then are repeated
 * modules dropped, so the order of the sources decides which record is shown. A source that fails
 * is passed over and the others are still read.
 */
#include "referencesources.h"

#include "catalogueset.h"
#include "console.h"
#include "headerdiagnosis.h"
#include "hexcode.h"
#include "inputfile.h"
#include "installedcatalogues.h"

#include "header/oxerrparseraccess.h"
#include "model/oxerrcodelayout.h"

#include <oxerr/oxerrheaderfileparser.h>

#include <QtCore/QFileInfo>
#include <QtCore/QSet>

namespace OxErrTool {
namespace {

PageModule pageModule(const OxErrModule& record, const ModuleSource& source)
{
    PageModule module;
    module.record = record;
    module.file = source.file;
    module.moduleLine = source.moduleCodeLine;
    module.defineLines = source.defineLines;
    return module;
}

// One header or compiled catalogue named on the command line.
bool readFile(const QString& path, QList<PageModule>& modules, Console& console)
{
    InputFile input(path);
    OxErrHeaderFileParser converter;
    ModuleSource source;
    source.file = input.displayName();
    // The content is asked about only for a regular file; other input goes to the header branch.
    if (input.isRegularFile() && input.holdsCompiledCatalogue()) {
        QString message;
        if (!converter.parseBinaryFile(path, message)) {
            console.diagnostic(input.displayName(), 0, QStringLiteral("error"), message);
            return false;
        }
    } else {
        const HeaderDiagnosis diagnosis = diagnoseHeader(input, converter);
        diagnosis.report(console, input.displayName(), false, false);
        if (diagnosis.hasErrors())
            return false;
        // The lines are found by opening the file again under its name, which is done only for a
        // regular file.
        if (input.isRegularFile())
            findHeaderLines(source);
    }
    modules.append(pageModule(OxErrParserAccess::module(converter), source));
    return true;
}

} // namespace

QList<PageModule> installedModules()
{
    QList<PageModule> modules;
    for (const InstalledCatalogue& catalogue : installedCatalogues()) {
        ModuleSource source;
        source.file = catalogue.path;
        modules.append(pageModule(catalogue.record, source));
    }
    return modules;
}

bool readSources(const QStringList& sources, QList<PageModule>& modules, Console& console)
{
    bool ok = true;
    QList<PageModule> read;
    for (const QString& source : sources) {
        // The name "-" is not tested as a directory; a directory so called can be given as "./-".
        if (source != QLatin1String("-") && QFileInfo(source).isDir()) {
            CatalogueSet set;
            // One unreadable file fails the whole set, and then none of its modules is taken.
            if (!set.read(source, console)) {
                ok = false;
                continue;
            }
            // CatalogueSet keeps the source of the record it holds at the front, so first()
            // matches record.
            for (const SetModule& module : set.modules())
                read.append(pageModule(module.record, module.sources.first()));
        } else {
            // readFile stands left of && so that it runs after an earlier failure too.
            ok = readFile(source, read, console) && ok;
        }
    }
    QSet<quint32> seen;
    for (const PageModule& module : qAsConst(read)) {
        const quint32 code = OxErrCode::moduleCode(OxErrCode::bits(module.record.moduleCode));
        if (seen.contains(code)) {
            console.diagnostic(module.file, module.moduleLine, QStringLiteral("warning"),
                               QStringLiteral("module %1 is shown from an earlier source; this "
                                              "one is left out")
                                   .arg(hexCode(code)));
            continue;
        }
        seen.insert(code);
        modules.append(module);
    }
    return ok;
}

} // namespace OxErrTool
