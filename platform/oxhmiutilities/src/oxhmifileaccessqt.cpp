#include "oxhmifileaccessqt.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

namespace {

const char* environmentVariable(const QString& location)
{
    if (location == QLatin1String("base"))
        return "OXHMI_LOCATION_BASE";
    if (location == QLatin1String("appl"))
        return "OXHMI_LOCATION_APPL";
    return nullptr;
}

// A bare file name: no directory part, and not a name of the directory itself.
bool isPlainName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

// One file-status look-up, links followed; a directory of that name does not
// count. On Unix this is what QFileInfo::isFile() asks the system, without
// its private data and path analysis (a question's search makes two of
// these before anything is read). A path with a NUL names no file.
bool isFile(const QString& path)
{
#ifdef Q_OS_WIN
    return QFileInfo(path).isFile();
#else
    const QByteArray native = QFile::encodeName(path);
    if (native.isEmpty() || native.contains('\0'))
        return false;
    struct stat status;
    return ::stat(native.constData(), &status) == 0 && S_ISREG(status.st_mode);
#endif
}

} // namespace

OxHmiFileAccessQt::OxHmiFileAccessQt() = default;
OxHmiFileAccessQt::~OxHmiFileAccessQt() = default;

QStringList OxHmiFileAccessQt::locationDirectories(const QString& location)
{
    const char* variable = environmentVariable(location);
    if (!variable)
        return {};
    if (!qEnvironmentVariableIsSet(variable))
        return {QDir::current().filePath(location)};
    return qEnvironmentVariable(variable).split(QDir::listSeparator(), Qt::SkipEmptyParts);
}

long OxHmiFileAccessQt::searchFile(const QString& name, const QString& location,
                                   QString& path) const
{
    if (!isPlainName(name))
        return -1;
    const QStringList directories = locationDirectories(location);
    for (int i = 0; i < directories.size(); ++i) {
        const QString candidate = QDir(directories.at(i)).filePath(name);
        if (isFile(candidate)) {
            path = candidate;
            return i;
        }
        const QString compiled = candidate + QLatin1String(".err");
        if (isFile(compiled)) {
            path = compiled;
            return i;
        }
    }
    return -1;
}

long OxHmiFileAccessQt::searchFileLocationsWithWildcards(const QString& pattern,
                                                         const QString& location,
                                                         QStringList& list) const
{
    long found = 0;
    for (const QString& directory : locationDirectories(location)) {
        // Names match case-sensitively, as the file system tells them apart;
        // QDir::Name sorts by code unit, independent of the locale.
        const QDir dir(directory);
        const QStringList names = dir.entryList(
            {pattern}, QDir::Files | QDir::Readable | QDir::CaseSensitive, QDir::Name);
        for (const QString& name : names)
            list.append(dir.filePath(name));
        found += names.size();
    }
    return found;
}
