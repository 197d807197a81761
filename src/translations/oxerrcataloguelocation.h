#ifndef OXERR_CATALOGUELOCATION_H
#define OXERR_CATALOGUELOCATION_H

#include <QtCore/QString>

// Where the database finds a module's compiled catalogue. liboxerr does not
// export its file-location search, and this library links nothing but the
// exported interface, so the rule of the locations is restated here, as
// docs/translations.md describes it: the name 0x%08x (the module code), else
// that name with ".err", in each directory of "base" in turn, then of "appl"
// only when "base" has none. A location's directories are those of the
// variable OXHMI_LOCATION_BASE or OXHMI_LOCATION_APPL (separated by the
// platform's path-list separator, empty entries skipped), or the folder
// "base" or "appl" of the working directory when the variable is unset.

/// The path of the module's compiled catalogue, or null when there is none.
QString oxErrInstalledCataloguePath(quint32 moduleCode);

#endif // OXERR_CATALOGUELOCATION_H
