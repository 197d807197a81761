#include <oxerr/oxerrheaderfileparser.h>

#include "../model/oxerrnothrow.h"
#include "../model/oxerrstream.h"
#include "../utility/oxerrcontainerfile.h"
#include "../utility/oxerrfilereplacement.h"
#include "oxerrcompiledformat.h"
#include "oxerrcompiledlimits.h"
#include "oxerrcompiledreader.h"

#include <QtCore/QFileInfo>

bool OxErrHeaderFileParser::saveBinaryFile(const QString& fileName, QString& errorMessage)
{
    const QString name = QFileInfo(fileName).fileName();
    const auto write = [&] {
        // The catalogue goes to a stand-in that then replaces the target path
        // itself: a link or a special file there is refused, never written
        // through or turned into a catalogue.
        OxErrFileReplacement replacement(fileName);
        const QString refusal = replacement.refusal();
        if (!refusal.isNull()) {
            errorMessage = QStringLiteral("Failed to open file '%1'!, %2").arg(name, refusal);
            return false;
        }
        const bool begun = replacement.begin();
        OxErrContainerFile file(replacement.standInPath());
        if (!begun ||
            !file.openForWriting(OxErrCompiledFormat::FileType, OxErrCompiledFormat::MajorVersion,
                                 OxErrCompiledFormat::MinorVersion)) {
            errorMessage = QStringLiteral("Failed to open file '%1'!").arg(name);
            return false;
        }
        file.dataStream() << module;
        // A catalogue that no reader would accept is not written at all.
        if (file.payloadSize() > OxErrCompiledLimits::MaxPayloadSize) {
            errorMessage = QStringLiteral("Failed to write file '%1'!, the catalogue takes more "
                                          "than %2 bytes")
                               .arg(name, QString::number(OxErrCompiledLimits::MaxPayloadSize));
            return false;
        }
        // The target is replaced only when the whole catalogue reached the disk.
        if (!file.close() || !replacement.commit()) {
            errorMessage = QStringLiteral("Failed to write file '%1'!").arg(name);
            return false;
        }
        return true;
    };
    return oxErrNoThrow(write, [&] {
        errorMessage = QStringLiteral("Failed to write file '%1'!").arg(name);
        return false;
    });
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
    case OxErrCompiledRead::OutOfMemory:
        errorMessage =
            QStringLiteral("Failed to read file '%1'!, not enough memory").arg(read.fileName);
        break;
    }
    return false;
}

bool OxErrHeaderFileParser::isErrorBinaryFile(const QString& fileName)
{
    const auto look = [&] {
        OxErrContainerFile file(fileName);
        return file.openForReading() && file.fileType() == OxErrCompiledFormat::FileType;
    };
    return oxErrNoThrow(look, [] { return false; });
}
