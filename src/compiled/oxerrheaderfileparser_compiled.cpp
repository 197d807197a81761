#include <oxerr/oxerrheaderfileparser.h>

#include "../model/oxerrstream.h"
#include "../utility/oxerrcontainerfile.h"
#include "oxerrcompiledformat.h"
#include "oxerrcompiledreader.h"

bool OxErrHeaderFileParser::saveBinaryFile(const QString& fileName, QString& errorMessage)
{
    OxErrContainerFile file(fileName);
    if (!file.openForWriting(OxErrCompiledFormat::FileType, OxErrCompiledFormat::MajorVersion,
                             OxErrCompiledFormat::MinorVersion)) {
        errorMessage = QStringLiteral("Failed to open file '%1'!").arg(file.fileName());
        return false;
    }
    file.dataStream() << module;
    // The target is replaced only when the whole catalogue reached the disk.
    if (!file.close()) {
        errorMessage = QStringLiteral("Failed to write file '%1'!").arg(file.fileName());
        return false;
    }
    return true;
}

bool OxErrHeaderFileParser::parseBinaryFile(const QString& fileName, QString& errorMessage)
{
    const OxErrCompiledRead read = readCompiledFile(fileName, module);
    switch (read.outcome) {
    case OxErrCompiledRead::Read:
        return true;
    case OxErrCompiledRead::NotOpened:
        errorMessage = QStringLiteral("Failed to open file '%1'!").arg(read.fileName);
        break;
    case OxErrCompiledRead::WrongFileType:
        errorMessage = QStringLiteral("Failed to open file '%1'!, unknown File Type %2")
                           .arg(read.fileName, QString::number(read.fileType));
        break;
    case OxErrCompiledRead::WrongVersion:
        errorMessage = QStringLiteral("Failed to open file '%1'!, unknown Data version %2.%3")
                           .arg(read.fileName, QString::number(read.majorVersion),
                                QString::number(read.minorVersion));
        break;
    case OxErrCompiledRead::Damaged:
        errorMessage = QStringLiteral("Failed to read file '%1'!, damaged data").arg(read.fileName);
        break;
    }
    return false;
}

bool OxErrHeaderFileParser::isErrorBinaryFile(const QString& fileName)
{
    OxErrContainerFile file(fileName);
    return file.openForReading() && file.fileType() == OxErrCompiledFormat::FileType;
}
