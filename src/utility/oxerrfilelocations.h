#ifndef OXERR_FILELOCATIONS_H
#define OXERR_FILELOCATIONS_H

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>

class OxHmiFileAccessQt;

// The seam to the utility library's file locations. It knows locations and
// names, not what the files hold: the caller gives the name or wildcard.

/// The installation's file locations, such as "base" and "appl".
class OxErrFileLocations
{
public:
    OxErrFileLocations();
    ~OxErrFileLocations();

    /// Below 0: not found; else path holds the file to open.
    long searchFile(const QString& name, const QString& location, QString& path) const;
    /// The installed file of that name, as the database reads it: from
    /// "base", else from "appl" ("appl" only when "base" has no file of that
    /// name). False when neither has one.
    bool searchInstalled(const QString& name, QString& path) const;
    /// Every file of the location whose name matches the wildcard.
    QStringList files(const QString& wildcard, const QString& location) const;
    /// The directories searched for the location, in their order.
    static QStringList directories(const QString& location);

private:
    std::unique_ptr<OxHmiFileAccessQt> m_access;
};

#endif // OXERR_FILELOCATIONS_H
