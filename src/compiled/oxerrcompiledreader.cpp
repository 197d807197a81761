/*
 * Loads one compiled catalogue in two stages: the container's type, version and raw bytes are
 * dealt with first, and the bytes are then decoded into a module record. The outcome starts as
 * NotOpened and is overwritten as the stages are reached, so a file that cannot be opened needs no
 * assignment. Both stages run under oxErrNoThrow(), whose fallback sets OutOfMemory.
 */
#include "oxerrcompiledreader.h"

#include "../model/oxerrnothrow.h"
#include "../utility/oxerrcontainerfile.h"
#include "oxerrcompiledformat.h"
#include "oxerrcompiledlimits.h"
#include "oxerrpayloadreader.h"

#include <QtCore/QDataStream>
#include <QtCore/QIODevice>

namespace {

OxErrCompiledRead::Outcome readPayload(OxErrContainerFile& file, QByteArray& payload)
{
    // Decided from the file's size: a sparse file of some GiB costs nothing.
    const qint64 size = file.payloadSize();
    if (size > OxErrCompiledLimits::MaxPayloadSize)
        return OxErrCompiledRead::Damaged;
    // The payload is read in one go: it costs its size, whatever its counts
    // claim.
    payload = file.dataStream().device()->read(size);
    // A short or failed read gives fewer bytes than size and counts as damage. An empty payload
    // passes here and is left to the decoder.
    return payload.size() == size ? OxErrCompiledRead::Read : OxErrCompiledRead::Damaged;
}

} // namespace

OxErrCompiledRead readCompiledPayload(const QString& path, QByteArray& payload)
{
    OxErrCompiledRead result;
    const auto read = [&] {
        OxErrContainerFile file(path);
        result.fileName = file.fileName();
        if (!file.openForReading())
            return;
        // Stored before they are checked, so that a caller can name the unexpected type or version
        // in its message.
        result.fileType = file.fileType();
        result.majorVersion = file.majorVersion();
        result.minorVersion = file.minorVersion();
        if (result.fileType != OxErrCompiledFormat::FileType) {
            result.outcome = OxErrCompiledRead::WrongFileType;
        } else if (!OxErrCompiledFormat::accepts(result.fileType, result.majorVersion,
                                                 result.minorVersion)) {
            result.outcome = OxErrCompiledRead::WrongVersion;
        } else {
            result.outcome = readPayload(file, payload);
        }
        file.close();
    };
    oxErrNoThrow(read, [&] { result.outcome = OxErrCompiledRead::OutOfMemory; });
    return result;
}

OxErrCompiledRead readCompiledFile(const QString& path, OxErrModule& module)
{
    QByteArray payload;
    OxErrCompiledRead result = readCompiledPayload(path, payload);
    if (result.outcome != OxErrCompiledRead::Read)
        return result;
    // Runs only on a completely read payload. On failure just the outcome changes; the file name
    // and container values stay for the caller's message.
    const auto decode = [&] {
        if (!oxErrReadModulePayload(payload, module))
            result.outcome = OxErrCompiledRead::Damaged;
    };
    oxErrNoThrow(decode, [&] { result.outcome = OxErrCompiledRead::OutOfMemory; });
    return result;
}
