/*
 * Forwards file searches to the utility library's OxHmiFileAccessQt, adding only the order in
 * which searchInstalled() tries its two locations.
 */
#include "oxerrfilelocations.h"

#include <oxhmifileaccessqt.h>

OxErrFileLocations::OxErrFileLocations() : m_access(std::make_unique<OxHmiFileAccessQt>()) {}

// Defaulted here, where OxHmiFileAccessQt is complete: the header only declares it, and unique_ptr
// cannot delete an incomplete type.
OxErrFileLocations::~OxErrFileLocations() = default;

long OxErrFileLocations::searchFile(const QString& name, const QString& location,
                                    QString& path) const
{
    return m_access->searchFile(name, location, path);
}

bool OxErrFileLocations::searchInstalled(const QString& name, QString& path) const
{
    // A result of 0 already counts as found, so "appl" is then not searched.
    return searchFile(name, QStringLiteral("base"), path) >= 0 ||
           searchFile(name, QStringLiteral("appl"), path) >= 0;
}

QStringList OxErrFileLocations::files(const QString& wildcard, const QString& location) const
{
    QStringList list;
    m_access->searchFileLocationsWithWildcards(wildcard, location, list);
    return list;
}

QStringList OxErrFileLocations::directories(const QString& location)
{
    return OxHmiFileAccessQt::locationDirectories(location);
}
