#ifndef OXERR_TOOL_INSTALLEDCATALOGUES_H
#define OXERR_TOOL_INSTALLEDCATALOGUES_H

#include <oxerr/oxerrrecords.h>

#include <QtCore/QList>
#include <QtCore/QString>

namespace OxErrTool {

/// A compiled catalogue of the locations "base" and "appl", and its record.
struct InstalledCatalogue
{
    OxErrModule record;
    QString path;
};

/// The catalogues installed in the locations "base" and "appl", as the
/// error database reads them: for each module it lists, the file it reads
/// (a file in "base" before one in "appl"). In module-code order.
QList<InstalledCatalogue> installedCatalogues();

} // namespace OxErrTool

#endif // OXERR_TOOL_INSTALLEDCATALOGUES_H
