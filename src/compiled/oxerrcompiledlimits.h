#ifndef OXERR_COMPILEDLIMITS_H
#define OXERR_COMPILEDLIMITS_H

#include <QtCore/QtGlobal>

// What one compiled catalogue may cost a reader. A real module's payload is
// well below a megabyte and its texts are single header lines; the limits
// leave a wide margin over that and stay far below what a 32-bit process can
// hold. A file beyond them is refused as damaged.
namespace OxErrCompiledLimits {

/// Largest payload (the bytes after the container header) that is read:
/// 16 MiB. Decided from the file's size before anything of the payload is read.
constexpr qint64 MaxPayloadSize = qint64(16) << 20;

/// Longest string (in UTF-16 code units) a read catalogue may hold: 1 Mi,
/// the longest line a header may have.
constexpr int MaxStringLength = 1 << 20;

} // namespace OxErrCompiledLimits

#endif // OXERR_COMPILEDLIMITS_H
