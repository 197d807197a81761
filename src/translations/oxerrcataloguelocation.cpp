/*
 * Finds the installed catalogue file for a module code, turning a failed search into a null path.
 */
#include "oxerrcataloguelocation.h"

#include "compiled/oxerrcompiledformat.h"
#include "utility/oxerrfilelocations.h"

QString oxErrInstalledCataloguePath(quint32 moduleCode)
{
    QString path;
    if (!OxErrFileLocations().searchInstalled(OxErrCompiledFormat::fileBaseName(moduleCode), path))
        return QString();
    return path;
}
