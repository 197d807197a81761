#ifndef OXHMIFILEACCESSQT_H
#define OXHMIFILEACCESSQT_H

#include "oxhmiutilitiesglobal.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

/// Finds files in the installation's named locations.
///
/// "base" and "appl" each map to the directories listed in the environment
/// variables OXHMI_LOCATION_BASE and OXHMI_LOCATION_APPL (separated by the
/// platform's path-list separator), searched in the order given. When a
/// variable is unset, its location is the directory "base" or "appl" below the
/// current working directory. Empty entries are skipped, so a variable that is
/// set but empty holds no directory. Other location names hold no directory.
class OXHMIUTILITIES_EXPORT OxHmiFileAccessQt
{
public:
    OxHmiFileAccessQt();
    virtual ~OxHmiFileAccessQt();

    /// Looks for name, else name + ".err", in each directory of the location
    /// in turn. Returns the index (>= 0) of the directory and sets path, or -1.
    /// A name with a directory separator, "." or ".." is never found. Costs at
    /// most two file-status look-ups per directory, never a listing.
    long searchFile(const QString& name, const QString& location, QString& path) const;

    /// Appends the path of every readable, non-hidden plain file whose name matches
    /// pattern (case-sensitively), directory by directory, each directory's files
    /// sorted by name. Returns how many.
    long searchFileLocationsWithWildcards(const QString& pattern, const QString& location,
                                          QStringList& list) const;

    /// The directories of a location, in search order.
    static QStringList locationDirectories(const QString& location);
};

#endif // OXHMIFILEACCESSQT_H
