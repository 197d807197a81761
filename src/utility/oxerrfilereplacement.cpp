#include "oxerrfilereplacement.h"

#include "oxerrregularfile.h"
#include "oxerrstandins.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QRandomGenerator>

#include <cerrno>
#include <exception>

#ifdef Q_OS_WIN
#include <qt_windows.h>

#include <fcntl.h>
#include <io.h>
#else
#include <sys/stat.h>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// A few attempts at a fresh name; a clash means another writer is busy here.
constexpr int StandInAttempts = 16;

const QLatin1String StandInPrefix(".oxerr-");
const QLatin1String StandInSuffix(".tmp");
constexpr int StandInDigits = 16;

bool renameOver(const QString& from, const QString& to)
{
#ifdef Q_OS_WIN
    return MoveFileExW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(from).utf16()),
                       reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(to).utf16()),
                       MOVEFILE_REPLACE_EXISTING) != 0;
#else
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
#endif
}

// The mode the stand-in takes over: the target's, only when the caller owns
// it (the mode of a file another user put there is no choice of the
// caller's); -1 for that of any new file.
int modeToKeep(const QString& target)
{
#ifdef Q_OS_WIN
    Q_UNUSED(target)
    return -1;
#else
    struct stat status;
    if (::lstat(QFile::encodeName(target).constData(), &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_uid != ::geteuid())
        return -1;
    return int(status.st_mode & 0777);
#endif
}

// Creates path afresh and returns its descriptor, or -1 with errno set
// (EEXIST: the name is taken, by whatever).
int createNew(const QString& path)
{
#ifdef Q_OS_WIN
    // CREATE_NEW fails on any existing entry, a link included; without
    // FILE_SHARE_DELETE nobody renames or removes the file while it is open.
    const HANDLE handle = CreateFileW(
        reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(path).utf16()), GENERIC_WRITE,
        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        errno = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? EEXIST : EACCES;
        return -1;
    }
    const int descriptor =
        _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
    if (descriptor < 0) {
        CloseHandle(handle);
        DeleteFileW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(path).utf16()));
    }
    return descriptor;
#else
    return ::open(QFile::encodeName(path).constData(),
                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
#endif
}

bool syncAndClose(int descriptor)
{
#ifdef Q_OS_WIN
    const bool synced = FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(descriptor))) != 0;
    return _close(descriptor) == 0 && synced;
#else
    const bool synced = ::fsync(descriptor) == 0;
    return ::close(descriptor) == 0 && synced;
#endif
}

} // namespace

OxErrFileReplacement::OxErrFileReplacement(const QString& target) : m_target(target) {}

OxErrFileReplacement::~OxErrFileReplacement()
{
    discard();
}

void OxErrFileReplacement::discard() noexcept
{
    // errno keeps the reason of the failure that led here, for the caller.
    const int reason = errno;
    // A close that fails is told in words Qt allocates; when memory has run
    // out the stand-in goes all the same.
    try {
        m_device.close();
    } catch (const std::exception&) {
    }
    if (m_descriptor >= 0) {
#ifdef Q_OS_WIN
        _close(m_descriptor);
#else
        ::close(m_descriptor);
#endif
        m_descriptor = -1;
    }
    if (!m_standIn.isNull()) {
#ifdef Q_OS_WIN
        DeleteFileW(reinterpret_cast<const wchar_t*>(m_nativeStandIn.utf16()));
#else
        ::unlink(m_nativeStandIn.constData());
#endif
        m_standIn = QString();
        m_nativeStandIn.clear();
    }
    OxErrStandIns::remove(m_registration);
    m_registration = -1;
    errno = reason;
}

QString OxErrFileReplacement::refusal() const
{
    // QFileInfo looks at a link itself for isSymLink() and through it for
    // the rest; a dangling link is a link too.
    const QFileInfo info(m_target);
    if (info.isSymLink())
        return QStringLiteral("it is a symbolic link");
    if (!info.exists() || info.isFile())
        return QString();
    if (info.isDir())
        return QStringLiteral("it is a directory");
    const QString kind = oxErrKindOfSpecialFile(m_target);
    return kind.isNull() ? QStringLiteral("it is no regular file") : kind;
}

bool OxErrFileReplacement::begin()
{
    if (!m_standIn.isNull() || !refusal().isNull())
        return false;
    const QFileInfo target(m_target);
    // As QSaveFile does: an existing file that may not be written stays.
    if (target.exists() && !target.isWritable()) {
        errno = EACCES;
        return false;
    }
    const int mode = modeToKeep(m_target);
    const QDir directory = target.dir();
    for (int attempt = 0; attempt < StandInAttempts; ++attempt) {
        const QString path =
            directory.filePath(StandInPrefix +
                               QStringLiteral("%1").arg(QRandomGenerator::global()->generate64(),
                                                        StandInDigits, 16, QLatin1Char('0')) +
                               StandInSuffix);
#ifdef Q_OS_WIN
        const QString nativePath = QDir::toNativeSeparators(path);
#else
        const QByteArray nativePath = QFile::encodeName(path);
#endif
        const int descriptor = createNew(path);
        if (descriptor < 0) {
            // Only a name already taken is worth another attempt.
            if (errno == EEXIST)
                continue;
            return false;
        }
        m_descriptor = descriptor;
        m_standIn = path;
        m_nativeStandIn = nativePath;
        m_registration = OxErrStandIns::add(QFile::encodeName(path));
#ifndef Q_OS_WIN
        if (mode >= 0 && ::fchmod(descriptor, mode_t(mode)) != 0) {
            discard();
            return false;
        }
#else
        Q_UNUSED(mode)
#endif
        if (!m_device.open(descriptor, QIODevice::WriteOnly, QFileDevice::DontCloseHandle)) {
            discard();
            return false;
        }
        return true;
    }
    errno = EEXIST;
    return false;
}

QFile& OxErrFileReplacement::device()
{
    return m_device;
}

QString OxErrFileReplacement::descriptorPath() const
{
    if (m_descriptor < 0)
        return QString();
#if defined(Q_OS_WIN)
    return m_standIn;
#elif defined(Q_OS_LINUX)
    return QStringLiteral("/proc/self/fd/%1").arg(m_descriptor);
#else
    return QStringLiteral("/dev/fd/%1").arg(m_descriptor);
#endif
}

bool OxErrFileReplacement::commit()
{
    if (m_standIn.isNull())
        return false;
    const bool flushed = m_device.flush() && m_device.error() == QFileDevice::NoError;
    m_device.close();
    const int descriptor = m_descriptor;
    m_descriptor = -1;
    if (!syncAndClose(descriptor) || !flushed || !renameOver(m_standIn, m_target)) {
        discard();
        return false;
    }
    m_standIn = QString();
    OxErrStandIns::remove(m_registration);
    m_registration = -1;
    return true;
}

bool OxErrFileReplacement::isStandInName(const QString& fileName)
{
    if (fileName.size() != StandInPrefix.size() + StandInDigits + StandInSuffix.size() ||
        !fileName.startsWith(StandInPrefix) || !fileName.endsWith(StandInSuffix))
        return false;
    for (int i = StandInPrefix.size(); i < StandInPrefix.size() + StandInDigits; ++i) {
        const QChar c = fileName.at(i);
        if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')) &&
            !(c >= QLatin1Char('a') && c <= QLatin1Char('f')))
            return false;
    }
    return true;
}
