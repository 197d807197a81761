#ifndef OXERR_CATALOGUELOCATION_H
#define OXERR_CATALOGUELOCATION_H

#include <QtCore/QString>

// Where the database finds a module's compiled catalogue: the same search of
// the utility library's locations (OxErrFileLocations::searchInstalled),
// with the same name, so that a module is translated from the folder of the
// file the database answers from.

/// The path of the module's compiled catalogue, or null when there is none.
QString oxErrInstalledCataloguePath(quint32 moduleCode);

#endif // OXERR_CATALOGUELOCATION_H
