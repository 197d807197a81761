/*
 * Builds the names of compiled catalogue files and the wildcard that lists them, all resting on
 * the one suffix from fileSuffix(), so they change together.
 */
#include "oxerrcompiledformat.h"

namespace OxErrCompiledFormat {

QString fileBaseName(quint32 moduleCode)
{
    return QString::asprintf("0x%08x", moduleCode);
}

QString fileName(quint32 moduleCode)
{
    return fileBaseName(moduleCode) + fileSuffix();
}

QLatin1String fileSuffix()
{
    return QLatin1String(".err");
}

QString fileWildcard()
{
    return QLatin1Char('*') + fileSuffix();
}

bool hasFileSuffix(const QString& fileName)
{
    return fileName.endsWith(fileSuffix());
}

} // namespace OxErrCompiledFormat
