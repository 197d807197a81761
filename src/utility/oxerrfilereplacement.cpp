#include "oxerrfilereplacement.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRandomGenerator>

#include <cerrno>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#else
#include <sys/stat.h>

#include <cstdio>
#endif

namespace {

// A few attempts at a fresh name; a clash means another writer is busy here.
constexpr int StandInAttempts = 16;

QString kindOfSpecialFile(const QString& path)
{
#ifdef Q_OS_WIN
    Q_UNUSED(path)
#else
    struct stat status;
    if (::lstat(QFile::encodeName(path).constData(), &status) == 0) {
        if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode))
            return QStringLiteral("it is a device");
        if (S_ISFIFO(status.st_mode))
            return QStringLiteral("it is a FIFO");
        if (S_ISSOCK(status.st_mode))
            return QStringLiteral("it is a socket");
    }
#endif
    return QStringLiteral("it is no regular file");
}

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

} // namespace

OxErrFileReplacement::OxErrFileReplacement(const QString& target) : m_target(target) {}

OxErrFileReplacement::~OxErrFileReplacement()
{
    if (!m_standIn.isNull())
        QFile::remove(m_standIn);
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
    return kindOfSpecialFile(m_target);
}

bool OxErrFileReplacement::begin()
{
    if (!m_standIn.isNull() || !refusal().isNull())
        return false;
    const QFileInfo target(m_target);
    // As QSaveFile does: an existing file that may not be written stays.
    if (target.exists() && !target.isWritable())
        return false;
    const QDir directory = target.dir();
    for (int attempt = 0; attempt < StandInAttempts; ++attempt) {
        const QString name =
            QStringLiteral(".oxerr-%1.tmp")
                .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
        const QString path = directory.filePath(name);
        // NewOnly creates the file or fails; it never opens what is there,
        // a link included. The mode is that of any new file (umask applied).
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            file.close();
            m_standIn = path;
            if (target.exists() && !QFile::setPermissions(path, target.permissions()))
                return false;
            return true;
        }
        // Only a name already taken is worth another attempt. errno keeps
        // the failed open's reason for a caller that reports it.
        const int reason = errno;
        const bool taken = QFileInfo(path).exists() || QFileInfo(path).isSymLink();
        errno = reason;
        if (!taken)
            return false;
    }
    return false;
}

QString OxErrFileReplacement::standInPath() const
{
    return m_standIn;
}

bool OxErrFileReplacement::commit()
{
    if (m_standIn.isNull() || !renameOver(m_standIn, m_target))
        return false;
    m_standIn = QString();
    return true;
}
