#ifndef OXERR_COMPILEDFORMAT_H
#define OXERR_COMPILEDFORMAT_H

#include <QtCore/QString>

// The identity of a compiled catalogue file: its container values and its
// name. The converter names the files it writes and the database seeks them
// with the same functions.
namespace OxErrCompiledFormat {

constexpr int FileType = 0x00455353; // "SSE\0" from the lowest byte up
constexpr int MajorVersion = 1;
constexpr int MinorVersion = 0;

/// Whether a container's values are those of a compiled catalogue.
constexpr bool accepts(int fileType, int majorVersion, int minorVersion)
{
    return fileType == FileType && majorVersion == MajorVersion && minorVersion == MinorVersion;
}

/// The name of a module's file without its suffix: "0x" and the module
/// code's eight lower-case hexadecimal digits, e.g. "0x00300000".
QString fileBaseName(quint32 moduleCode);
/// The name of a module's file, e.g. "0x00300000.err".
QString fileName(quint32 moduleCode);

/// ".err", the suffix of every compiled catalogue.
QLatin1String fileSuffix();
/// "*.err", the wildcard that lists the compiled catalogues of a directory.
QString fileWildcard();
/// Whether a file's name marks it as a compiled catalogue.
bool hasFileSuffix(const QString& fileName);

} // namespace OxErrCompiledFormat

#endif // OXERR_COMPILEDFORMAT_H
