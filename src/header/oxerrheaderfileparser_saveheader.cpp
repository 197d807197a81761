#include <oxerr/oxerrheaderfileparser.h>

#include "../model/oxerrnothrow.h"
#include "../utility/oxerrfilereplacement.h"
#include "oxerrheaderwriter.h"

#include <QtCore/QDateTime>
#include <QtCore/QTextStream>

bool OxErrHeaderFileParser::saveHeaderFile(const QString& fileName, QString& errorMessage)
{
    // The clock is read once, so date and time in the guard always agree.
    const auto save = [&] {
        return OxErrHeaderWriter::save(module, fileName, QDateTime::currentDateTime(),
                                       errorMessage);
    };
    return oxErrNoThrow(save, [&] {
        oxErrSetMessage(errorMessage,
                        [&] { return QStringLiteral("Failed to write file '%1'!").arg(fileName); });
        return false;
    });
}

bool OxErrHeaderWriter::save(const OxErrModule& module, const QString& fileName,
                             const QDateTime& now, QString& errorMessage)
{
    const auto write = [&] {
        // A value with a line break would inject lines of its own into C code
        // that others compile: refuse the whole header instead.
        const QString lineBreak = OxErrHeaderWriter::findLineBreak(module);
        if (!lineBreak.isNull()) {
            errorMessage =
                QStringLiteral("File: %1, %2 holds a line break (CR or LF); nothing was written")
                    .arg(fileName, lineBreak);
            return false;
        }
        // The header goes to a stand-in that then replaces the target path
        // itself: a link or a special file there is refused, never written
        // through or turned into a header.
        OxErrFileReplacement replacement(fileName);
        const QString refusal = replacement.refusal();
        if (!refusal.isNull()) {
            errorMessage =
                QStringLiteral("Failed to open file '%1' for writing!, %2").arg(fileName, refusal);
            return false;
        }
        if (!replacement.begin()) {
            errorMessage = QStringLiteral("Failed to open file '%1' for writing!").arg(fileName);
            return false;
        }
        QTextStream out(&replacement.device());
        OxErrHeaderWriter::write(
            out, module,
            OxErrHeaderWriter::guardName(module.headerBaseName, now.date(), now.time()));
        // The old header is replaced only when every byte reached the new one.
        if (out.status() != QTextStream::Ok || !replacement.commit()) {
            errorMessage = QStringLiteral("Failed to write file '%1'!").arg(fileName);
            return false;
        }
        return true;
    };
    return oxErrNoThrow(write, [&] {
        oxErrSetMessage(errorMessage,
                        [&] { return QStringLiteral("Failed to write file '%1'!").arg(fileName); });
        return false;
    });
}
