/*
 * Walks the modules the database lists, derives each compiled file's name from the module code and
 * looks it up. A module whose file is not found or fails to parse is left out, so the result may
 * be shorter than that list.
 */
#include "installedcatalogues.h"

#include "compiled/oxerrcompiledformat.h"
#include "header/oxerrparseraccess.h"
#include "model/oxerrcodelayout.h"
#include "utility/oxerrfilelocations.h"

#include <oxerr/oxerrdatabase.h>
#include <oxerr/oxerrheaderfileparser.h>

namespace OxErrTool {

QList<InstalledCatalogue> installedCatalogues()
{
    OxErrDataBase database;
    const OxErrMap listed = database.queryErrorModules();
    const OxErrFileLocations locations;
    QList<InstalledCatalogue> catalogues;
    for (auto it = listed.constBegin(); it != listed.constEnd(); ++it) {
        const QString name = OxErrCompiledFormat::fileName(OxErrCode::bits(it.key()));
        QString path;
        if (!locations.searchInstalled(name, path))
            continue;
        // Made anew for each file, as the record is taken from the parser.
        OxErrHeaderFileParser converter;
        QString message;
        if (!converter.parseBinaryFile(path, message))
            continue;
        catalogues.append({OxErrParserAccess::module(converter), path});
    }
    return catalogues;
}

} // namespace OxErrTool
