#include <oxerr/oxerrheaderfileparser.h>

#include "../model/oxerrnothrow.h"
#include "../utility/oxerrfilereplacement.h"
#include "oxerrheaderwriter.h"

#include <QtCore/QDateTime>
#include <QtCore/QSaveFile>
#include <QtCore/QTextStream>

bool OxErrHeaderFileParser::saveHeaderFile(const QString& fileName, QString& errorMessage)
{
    // The clock is read once, so date and time in the guard always agree.
    return OxErrHeaderWriter::save(module, fileName, QDateTime::currentDateTime(), errorMessage);
}

bool OxErrHeaderWriter::save(const OxErrModule& module, const QString& fileName,
                             const QDateTime& now, QString& errorMessage)
{
    // A value with a line break would inject lines of its own into C code
    // that others compile: refuse the whole header instead.
    const QString lineBreak = OxErrHeaderWriter::findLineBreak(module);
    if (!lineBreak.isNull()) {
        errorMessage =
            QStringLiteral("File: %1, %2 holds a line break (CR or LF); nothing was written")
                .arg(fileName, lineBreak);
        return false;
    }

    const auto write = [&] {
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
        const bool begun = replacement.begin();
        QSaveFile file(replacement.standInPath());
        if (!begun || !file.open(QIODevice::WriteOnly)) {
            errorMessage = QStringLiteral("Failed to open file '%1' for writing!").arg(fileName);
            return false;
        }
        QTextStream out(&file);
        OxErrHeaderWriter::write(
            out, module,
            OxErrHeaderWriter::guardName(module.headerBaseName, now.date(), now.time()));
        out.flush();
        // The old header is replaced only when every byte reached the new one.
        // Qt 5's commit() renames even when its own flush fails: flush first.
        if (out.status() != QTextStream::Ok || !file.flush() || !file.commit() ||
            !replacement.commit()) {
            file.cancelWriting();
            errorMessage = QStringLiteral("Failed to write file '%1'!").arg(fileName);
            return false;
        }
        return true;
    };
    return oxErrNoThrow(write, [&] {
        errorMessage = QStringLiteral("Failed to write file '%1'!").arg(fileName);
        return false;
    });
}
