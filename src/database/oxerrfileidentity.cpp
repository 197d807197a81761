// stat() of a file of any size also on 32-bit systems (it fails with
// EOVERFLOW beyond 2 GiB otherwise). Before any system header.
#ifndef _FILE_OFFSET_BITS
#define _FILE_OFFSET_BITS 64
#endif

#include "oxerrfileidentity.h"

#include <QtCore/QFile>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#elif defined(Q_OS_WIN)
#include <QtCore/QDir>
#include <qt_windows.h>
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
#elif defined(Q_OS_WIN)
    // The volume serial number and the file index are Windows' device and
    // inode. Only the attributes are asked for, and every sharing allowed, so
    // that the look-up neither reads the file nor stands in the way of one
    // that rewrites, renames or deletes it.
    const HANDLE handle =
        ::CreateFileW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(path).utf16()),
                      FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION information;
    const bool known = ::GetFileInformationByHandle(handle, &information) != 0;
    ::CloseHandle(handle);
    if (!known)
        return false;
    identity.device = quint64(information.dwVolumeSerialNumber);
    identity.inode = quint64(information.nFileIndexHigh) << 32 | information.nFileIndexLow;
    identity.size = qint64(quint64(information.nFileSizeHigh) << 32 | information.nFileSizeLow);
    // 100 ns ticks since 1601, the finest the file system keeps.
    const qint64 ticks = qint64(quint64(information.ftLastWriteTime.dwHighDateTime) << 32 |
                                information.ftLastWriteTime.dwLowDateTime);
    identity.modifiedSeconds = ticks / 10000000;
    identity.modifiedNanoseconds = ticks % 10000000 * 100;
    return true;
#else
    Q_UNUSED(path)
    Q_UNUSED(identity)
    return false;
#endif
}
