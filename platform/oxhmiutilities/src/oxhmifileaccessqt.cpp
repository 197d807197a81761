#include "oxhmifileaccessqt.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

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

bool isFile(const QString& path) { return QFileInfo(path).isFile(); }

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
        const QString candidate = directories.at(i) + QLatin1Char('/') + name;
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
        const QStringList names =
            QDir(directory).entryList({pattern}, QDir::Files | QDir::Readable, QDir::Name);
        for (const QString& name : names)
            list.append(directory + QLatin1Char('/') + name);
        found += names.size();
    }
    return found;
}
