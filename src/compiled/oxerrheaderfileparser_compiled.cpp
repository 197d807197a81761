#include <oxerr/oxerrheaderfileparser.h>

#include "../model/oxerrcodelayout.h"
#include "../model/oxerrstream.h"
#include "../utility/oxerrcataloguefile.h"
#include "oxerrcompiledformat.h"
#include "oxerrcompiledreader.h"

#include <QtCore/QFileInfo>

bool OxErrHeaderFileParser::saveBinaryFile(const QString& fileName, QString& errorMessage)
{
    OxErrCatalogueFile file(fileName);
    if (!file.openForWriting()) {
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
    OxErrCatalogueFile file(fileName);
    return file.openForReading() && file.fileType() == OxErrCompiledFormat::FileType;
}

QString OxErrHeaderFileParser::outputFileBaseName(const QString& fileName)
{
    QString ignored;
    if (fileName.endsWith(QLatin1String(".err"))) {
        parseBinaryFile(fileName, ignored);
        return module.headerBaseName;
    }
    parseHeaderFile(fileName, ignored);
    module.headerBaseName = QFileInfo(fileName).completeBaseName();
    return QString::asprintf("0x%08x", OxErrCode::bits(module.moduleCode));
}
