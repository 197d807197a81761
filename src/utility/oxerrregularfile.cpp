/*
 * Tells regular files from everything else by their mode bits. kindOf() turns a mode into a
 * refusal text; oxErrKindOfSpecialFile() takes that mode from the path, while
 * oxErrOpenRegularFile() opens first and judges the descriptor it got. On Windows no mode is
 * looked at: the kind is null and the open is a plain QFile open.
 */
#include "oxerrregularfile.h"

#include <QtCore/QFile>

#include <cerrno>

#ifndef Q_OS_WIN
#include <sys/stat.h>

#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

#ifndef Q_OS_WIN
QString kindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return QString();
    if (S_ISDIR(mode))
        return QStringLiteral("it is a directory");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("it is a device");
    if (S_ISFIFO(mode))
        return QStringLiteral("it is a FIFO");
    if (S_ISSOCK(mode))
        return QStringLiteral("it is a socket");
    return QStringLiteral("it is no regular file");
}
#endif

} // namespace

QString oxErrKindOfSpecialFile(const QString& path)
{
#ifdef Q_OS_WIN
    Q_UNUSED(path)
    return QString();
#else
    struct stat status;
    // lstat() judges a link itself, so a link to a regular file yields "it is no regular file"; a
    // failed call yields null, as a regular file does.
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return QString();
    return kindOf(status.st_mode);
#endif
}

OxErrOpening oxErrOpenRegularFile(QFile& file, const QString& path)
{
    OxErrOpening result;
#ifdef Q_OS_WIN
    // Windows keeps pipes and devices out of the directories a path names.
    file.setFileName(path);
    result.opened = file.open(QIODevice::ReadOnly);
    if (!result.opened)
        result.reason = file.errorString();
#else
    const int descriptor =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        result.reason = qt_error_string(errno);
        return result;
    }
    struct stat status;
    if (::fstat(descriptor, &status) != 0) {
        result.reason = qt_error_string(errno);
    } else if (S_ISDIR(status.st_mode)) {
        result.reason = QIODevice::tr("file to open is a directory");
    } else if (!S_ISREG(status.st_mode)) {
        result.refusal = kindOf(status.st_mode);
        result.reason = result.refusal;
    } else {
        // O_NONBLOCK served only the open; it is cleared before file takes over the descriptor, so
        // later reads run with ordinary flags.
        const int flags = ::fcntl(descriptor, F_GETFL);
        result.opened = flags != -1 && ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) == 0 &&
                        file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
        if (!result.opened)
            result.reason = qt_error_string(errno);
    }
    // On success file owns the descriptor through AutoCloseHandle, so only a failure closes it
    // here.
    if (!result.opened)
        ::close(descriptor);
#endif
    return result;
}
