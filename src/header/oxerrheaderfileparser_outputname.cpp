/*
 * Derives the base name of the counterpart file: a compiled file yields the header name its parse
 * leaves in module, a header yields a name formed from the module code just parsed.
 */
#include <oxerr/oxerrheaderfileparser.h>

#include "../compiled/oxerrcompiledformat.h"
#include "../model/oxerrcodelayout.h"
#include "../model/oxerrnothrow.h"

#include <QtCore/QFileInfo>

QString OxErrHeaderFileParser::outputFileBaseName(const QString& fileName)
{
    const auto convert = [&] {
        QString ignored;
        if (OxErrCompiledFormat::hasFileSuffix(fileName)) {
            parseBinaryFile(fileName, ignored);
            return module.headerBaseName;
        }
        parseHeaderFile(fileName, ignored);
        // completeBaseName() drops only the last suffix: a.b.h gives a.b.
        module.headerBaseName = QFileInfo(fileName).completeBaseName();
        return OxErrCompiledFormat::fileBaseName(OxErrCode::bits(module.moduleCode));
    };
    return oxErrNoThrow(convert, [] { return QString(); });
}
