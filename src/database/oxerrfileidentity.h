#ifndef OXERR_FILEIDENTITY_H
#define OXERR_FILEIDENTITY_H

#include <QtCore/QString>

// What tells a file on disk from any other and from its own earlier
// contents: device, inode, size and modification time to the nanosecond
// (on Windows: volume serial number, file index, size and last-write time,
// to the 100 ns the file system keeps). Two equal identities are taken to
// hold the same bytes.
struct OxErrFileIdentity
{
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedSeconds = 0;
    qint64 modifiedNanoseconds = 0;

    /// The identity of the file at path (links followed); false when it
    /// cannot be taken, and always on a platform that offers none.
    static bool of(const QString& path, OxErrFileIdentity& identity);

    bool operator==(const OxErrFileIdentity& other) const
    {
        return device == other.device && inode == other.inode && size == other.size &&
               modifiedSeconds == other.modifiedSeconds &&
               modifiedNanoseconds == other.modifiedNanoseconds;
    }
};

#endif // OXERR_FILEIDENTITY_H
