#include "oxerrcompiledreader.h"

#include "../model/oxerrstream.h"
#include "../utility/oxerrcontainerfile.h"
#include "oxerrcompiledformat.h"

OxErrCompiledRead readCompiledFile(const QString& path, OxErrModule& module)
{
    OxErrCompiledRead result;
    OxErrContainerFile file(path);
    result.fileName = file.fileName();
    if (!file.openForReading())
        return result;
    result.fileType = file.fileType();
    result.majorVersion = file.majorVersion();
    result.minorVersion = file.minorVersion();
    if (result.fileType != OxErrCompiledFormat::FileType) {
        result.outcome = OxErrCompiledRead::WrongFileType;
    } else if (!OxErrCompiledFormat::accepts(result.fileType, result.majorVersion,
                                             result.minorVersion)) {
        result.outcome = OxErrCompiledRead::WrongVersion;
    } else {
        OxErrModule read;
        QDataStream& stream = file.dataStream();
        stream >> read;
        if (stream.status() == QDataStream::Ok) {
            module = read;
            result.outcome = OxErrCompiledRead::Read;
        } else {
            result.outcome = OxErrCompiledRead::Damaged;
        }
    }
    file.close();
    return result;
}
