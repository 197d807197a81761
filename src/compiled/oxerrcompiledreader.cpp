#include "oxerrcompiledreader.h"

#include "../model/oxerrnothrow.h"
#include "../model/oxerrstream.h"
#include "../utility/oxerrcontainerfile.h"
#include "oxerrcompiledformat.h"
#include "oxerrcompiledlimits.h"

namespace {

using OxErrCompiledLimits::MaxStringLength;

bool fits(const QString& text)
{
    return text.size() <= MaxStringLength;
}

// Qt reads a string of any length the payload holds; the limit is checked on
// what was read, whose size the payload limit has already bounded.
bool withinStringLimit(const OxErrModule& module)
{
    if (!fits(module.moduleName) || !fits(module.textContext) || !fits(module.textFile) ||
        !fits(module.headerBaseName))
        return false;
    for (const OxErrSubModule& subModule : module.subModules) {
        if (!fits(subModule.name) || !fits(subModule.symbol))
            return false;
        for (const OxErrSymbolText& entry : subModule.errorCodes) {
            if (!fits(entry.symbol) || !fits(entry.text))
                return false;
        }
    }
    return true;
}

OxErrCompiledRead::Outcome decodePayload(OxErrContainerFile& file, OxErrModule& module)
{
    // Decided from the file's size: a sparse file of some GiB costs nothing.
    if (file.payloadSize() > OxErrCompiledLimits::MaxPayloadSize)
        return OxErrCompiledRead::Damaged;
    OxErrModule read;
    QDataStream& stream = file.dataStream();
    stream >> read;
    if (stream.status() != QDataStream::Ok || !withinStringLimit(read))
        return OxErrCompiledRead::Damaged;
    module = read;
    return OxErrCompiledRead::Read;
}

} // namespace

OxErrCompiledRead readCompiledFile(const QString& path, OxErrModule& module)
{
    OxErrCompiledRead result;
    const auto read = [&] {
        OxErrContainerFile file(path);
        result.fileName = file.fileName();
        if (!file.openForReading())
            return;
        result.fileType = file.fileType();
        result.majorVersion = file.majorVersion();
        result.minorVersion = file.minorVersion();
        if (result.fileType != OxErrCompiledFormat::FileType) {
            result.outcome = OxErrCompiledRead::WrongFileType;
        } else if (!OxErrCompiledFormat::accepts(result.fileType, result.majorVersion,
                                                 result.minorVersion)) {
            result.outcome = OxErrCompiledRead::WrongVersion;
        } else {
            result.outcome = decodePayload(file, module);
        }
        file.close();
    };
    oxErrNoThrow(read, [&] { result.outcome = OxErrCompiledRead::OutOfMemory; });
    return result;
}
