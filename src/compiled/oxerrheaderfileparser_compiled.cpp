/*
 * Saves the parser's module as a compiled catalogue, loads it back and recognises such files by
 * their container type. Saving runs in a fixed order: ask for a refusal, begin the replacement,
 * open the container on its descriptor, measure the encoding, write, close, commit. Leaving early
 * at any step skips the commit. Loading leaves the work to readCompiledFile() and turns its
 * outcome into a message.
 */
#include <oxerr/oxerrheaderfileparser.h>

#include "../model/oxerrnothrow.h"
#include "../model/oxerrstream.h"
#include "../utility/oxerrcontainerfile.h"
#include "../utility/oxerrfilereplacement.h"
#include "oxerrcompiledformat.h"
#include "oxerrcompiledlimits.h"
#include "oxerrcompiledreader.h"
#include "oxerrencodedsize.h"

#include <QtCore/QFileInfo>

bool OxErrHeaderFileParser::saveBinaryFile(const QString& fileName, QString& errorMessage)
{
    // A lambda, so the path is cut down to its last part only when a message needs it.
    const auto nameOf = [&] { return QFileInfo(fileName).fileName(); };
    const auto write = [&] {
        // The catalogue goes to a stand-in that then replaces the target path
        // itself: a link or a special file there is refused, never written
        // through or turned into a catalogue.
        OxErrFileReplacement replacement(fileName);
        // A null string means no objection; an empty but non-null one would still count as a
        // refusal.
        const QString refusal = replacement.refusal();
        if (!refusal.isNull()) {
            errorMessage = QStringLiteral("Failed to open file '%1'!, %2").arg(nameOf(), refusal);
            return false;
        }
        const bool begun = replacement.begin();
        // The container writes through the stand-in's own descriptor.
        OxErrContainerFile file(replacement.descriptorPath());
        // Opening comes before measuring because the size check copies the version and byte order
        // of this container's stream. The container is declared after the replacement and so is
        // destroyed before it, on the early returns too.
        if (!begun ||
            !file.openForWriting(OxErrCompiledFormat::FileType, OxErrCompiledFormat::MajorVersion,
                                 OxErrCompiledFormat::MinorVersion)) {
            errorMessage = QStringLiteral("Failed to open file '%1'!").arg(nameOf());
            return false;
        }
        // A catalogue that no reader would accept is not written at all; it is
        // measured before any of it reaches the disk.
        if (oxErrEncodingExceeds(module, file.dataStream(), OxErrCompiledLimits::MaxPayloadSize)) {
            // Reached from one byte over the limit: a payload of exactly 16777216 bytes is still
            // written, and the reader accepts that size as well. Both values go into a single
            // arg() call, so a file name that contains "%2" is not taken for a placeholder.
            errorMessage = QStringLiteral("Failed to write file '%1'!, the catalogue takes more "
                                          "than %2 bytes")
                               .arg(nameOf(), QString::number(OxErrCompiledLimits::MaxPayloadSize));
            return false;
        }
        file.dataStream() << module;
        // The target is replaced only when the whole catalogue reached the disk.
        if (!file.close() || !replacement.commit()) {
            // The short-circuit matters: commit() is not called when close() reports a failure, so
            // an incomplete catalogue does not replace the target.
            errorMessage = QStringLiteral("Failed to write file '%1'!").arg(nameOf());
            return false;
        }
        return true;
    };
    return oxErrNoThrow(write, [&] {
        oxErrSetMessage(errorMessage,
                        [&] { return QStringLiteral("Failed to write file '%1'!").arg(nameOf()); });
        return false;
    });
}

bool OxErrHeaderFileParser::parseBinaryFile(const QString& fileName, QString& errorMessage)
{
    // On failure the module held before the call stays as it was, because the reader assigns it
    // only after a complete decode.
    const OxErrCompiledRead read = readCompiledFile(fileName, module);
    if (read.outcome == OxErrCompiledRead::Read)
        return true;
    oxErrSetMessage(errorMessage, [&] {
        switch (read.outcome) {
        case OxErrCompiledRead::WrongFileType:
            return QStringLiteral("Failed to open file '%1'!, unknown File Type %2")
                .arg(read.fileName, QString::number(read.fileType));
        case OxErrCompiledRead::WrongVersion:
            return QStringLiteral("Failed to open file '%1'!, unknown Data version %2.%3")
                .arg(read.fileName, QString::number(read.majorVersion),
                     QString::number(read.minorVersion));
        case OxErrCompiledRead::Damaged:
            return QStringLiteral("Failed to read file '%1'!, damaged data").arg(read.fileName);
        case OxErrCompiledRead::OutOfMemory:
            return QStringLiteral("Failed to read file '%1'!, not enough memory")
                .arg(read.fileName);
        // Read has already returned above and is listed only to complete the switch. With no
        // default label, a compiler can warn when a new outcome is added but not handled here.
        case OxErrCompiledRead::NotOpened:
        case OxErrCompiledRead::Read:
            break;
        }
        return QStringLiteral("Failed to open file '%1'!").arg(read.fileName);
    });
    return false;
}

bool OxErrHeaderFileParser::isErrorBinaryFile(const QString& fileName)
{
    // Looks at the container's type alone. A file with the right type but version 2.0 is
    // recognised here, yet parseBinaryFile() rejects it with "unknown Data version 2.0".
    const auto look = [&] {
        OxErrContainerFile file(fileName);
        return file.openForReading() && file.fileType() == OxErrCompiledFormat::FileType;
    };
    return oxErrNoThrow(look, [] { return false; });
}
