#ifndef OXERR_COMPILEDFORMAT_H
#define OXERR_COMPILEDFORMAT_H

// Container values of a compiled catalogue file (*.err).
namespace OxErrCompiledFormat {

constexpr int FileType = 0x00455353; // "SSE\0" from the lowest byte up
constexpr int MajorVersion = 1;
constexpr int MinorVersion = 0;

/// Whether a container's values are those of a compiled catalogue.
constexpr bool accepts(int fileType, int majorVersion, int minorVersion)
{
    return fileType == FileType && majorVersion == MajorVersion && minorVersion == MinorVersion;
}

} // namespace OxErrCompiledFormat

#endif // OXERR_COMPILEDFORMAT_H
