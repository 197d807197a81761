// stat() of a file of any size also on 32-bit systems (it fails with
// EOVERFLOW beyond 2 GiB otherwise). Before any system header.
#ifndef _FILE_OFFSET_BITS
#define _FILE_OFFSET_BITS 64
#endif

#include "oxerrfileidentity.h"

#include <QtCore/QFile>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

bool OxErrFileIdentity::of(const QString& path, OxErrFileIdentity& identity)
{
#ifdef Q_OS_UNIX
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return false;
    identity.device = quint64(status.st_dev);
    identity.inode = quint64(status.st_ino);
    identity.size = qint64(status.st_size);
#ifdef Q_OS_DARWIN
    identity.modifiedSeconds = qint64(status.st_mtimespec.tv_sec);
    identity.modifiedNanoseconds = qint64(status.st_mtimespec.tv_nsec);
#else
    identity.modifiedSeconds = qint64(status.st_mtim.tv_sec);
    identity.modifiedNanoseconds = qint64(status.st_mtim.tv_nsec);
#endif
    return true;
#else
    Q_UNUSED(path)
    Q_UNUSED(identity)
    return false;
#endif
}
