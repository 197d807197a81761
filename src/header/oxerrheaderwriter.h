#ifndef OXERR_HEADERWRITER_H
#define OXERR_HEADERWRITER_H

#include <oxerr/oxerrrecords.h>

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QTime>

QT_BEGIN_NAMESPACE
class QTextStream;
QT_END_NAMESPACE

// Writing a catalogue as an annotated header. saveHeaderFile() supplies the
// file and the clock; the layout itself lives here so that it can be checked
// with a fixed date and time.
namespace OxErrHeaderWriter {

/// "RECREATED_HEADER_<base>_at__<hh_mm>__Date_<dd_MM_yyyy>"
QString guardName(const QString& headerBaseName, const QDate& date, const QTime& time);

/// Where a value holds a CR or LF that would break out of its line, a
/// description of the first such value ("the module key ModuleName", "the
/// text of error AXIS_ERR_DRIVE_HOT (0x00000002) in sub-module AXIS_SUB_DRIVE
/// (0x00000400)", ...); else a null string.
QString findLineBreak(const OxErrModule& module);

/// Where the header would give a sub-module's error codes back under another
/// sub-module, a description of the first such sub-module; else a null
/// string. An error block names its sub-module by symbol, and of several
/// sub-modules with one symbol the first in key order takes the block.
QString findSharedErrorBlock(const OxErrModule& module);

/// Writes the whole header for the module under the given guard name and
/// flushes the stream. When memory runs out the exception leaves the stream
/// failed, so that destroying it writes nothing more.
void write(QTextStream& out, const OxErrModule& module, const QString& guard);

/// The bytes that save() writes for the module at now.
QByteArray render(const OxErrModule& module, const QDateTime& now);

/// saveHeaderFile() with the guard's date and time taken from now instead of
/// the clock (a reproducible header, or one compared with an existing one).
bool save(const OxErrModule& module, const QString& fileName, const QDateTime& now,
          QString& errorMessage);

} // namespace OxErrHeaderWriter

#endif // OXERR_HEADERWRITER_H
