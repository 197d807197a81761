#ifndef OXERR_COMPILEDREADER_H
#define OXERR_COMPILEDREADER_H

#include <oxerr/oxerrrecords.h>

// Reading one compiled catalogue file, shared by the converter and the
// database so that both accept exactly the same files.
struct OxErrCompiledRead
{
    enum Outcome
    {
        NotOpened,
        WrongFileType,
        WrongVersion,
        Damaged,
        /// The payload decodes, but memory ran out on the way.
        OutOfMemory,
        Read
    };

    Outcome outcome = NotOpened;
    int fileType = 0;
    int majorVersion = 0;
    int minorVersion = 0;
    /// The file's name without directory.
    QString fileName;
};

/// Opens path, checks the container values and reads the whole payload into
/// payload. Read means the container was accepted and every payload byte
/// read; the payload is not decoded. A payload beyond the payload limit of
/// oxerrcompiledlimits.h is Damaged without being read. Throws nothing.
OxErrCompiledRead readCompiledPayload(const QString& path, QByteArray& payload);

/// Opens path, checks the container values and decodes one module into a
/// fresh record. module is assigned only when the outcome is Read: a payload
/// that leaves the stream in error (short or damaged) is Damaged, and so is
/// one beyond the limits of oxerrcompiledlimits.h. Throws nothing.
OxErrCompiledRead readCompiledFile(const QString& path, OxErrModule& module);

#endif // OXERR_COMPILEDREADER_H
