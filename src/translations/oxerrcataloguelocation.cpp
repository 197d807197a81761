/*
 * Finds a module's compiled catalogue by probing paths in a fixed order until one is a file.
 * Nothing is cached, so each call sees the current environment and disk.
 */
#include "oxerrcataloguelocation.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QStringList>

namespace {

// A variable that is set but empty yields no directories at all; the working directory's folder is
// not a fallback then.
QStringList directoriesOf(const char* variable, const QString& location)
{
    if (!qEnvironmentVariableIsSet(variable))
        return {QDir::current().filePath(location)};
    return qEnvironmentVariable(variable).split(QDir::listSeparator(), Qt::SkipEmptyParts);
}

// A file, or a link to one, as the location search accepts it.
bool isFile(const QString& path)
{
    return QFileInfo(path).isFile();
}

// Both names are tried before moving on, so a ".err" file in an earlier directory wins over the
// bare name in a later one.
QString searchLocation(const QString& name, const char* variable, const QString& location)
{
    for (const QString& directory : directoriesOf(variable, location)) {
        const QString candidate = QDir(directory).filePath(name);
        if (isFile(candidate))
            return candidate;
        const QString compiled = candidate + QLatin1String(".err");
        if (isFile(compiled))
            return compiled;
    }
    return QString();
}

} // namespace

QString oxErrInstalledCataloguePath(quint32 moduleCode)
{
    const QString name = QString::asprintf("0x%08x", moduleCode);
    const QString base = searchLocation(name, "OXHMI_LOCATION_BASE", QStringLiteral("base"));
    if (!base.isNull())
        return base;
    return searchLocation(name, "OXHMI_LOCATION_APPL", QStringLiteral("appl"));
}
