/*
 * Reads error headers into the parser's module, as a whole file or block by block from a stream
 * the caller has positioned. The whole-file entry points open the file themselves and run inside
 * oxErrNoThrow, whose second argument supplies the result when the work throws. The block readers
 * have no such guard; each runs a temporary OxErrHeaderWalk, so what outlasts a call is the
 * parser's own state and the stream's position.
 */
#include <oxerr/oxerrheaderfileparser.h>

#include "../model/oxerrcodelayout.h"
#include "../model/oxerrnothrow.h"
#include "../utility/oxerrregularfile.h"
#include "oxerrheaderformat.h"
#include "oxerrheaderwalk.h"

#include <QtCore/QFile>
#include <QtCore/QTextStream>

OxErrHeaderFileParser::OxErrHeaderFileParser() = default;
OxErrHeaderFileParser::OxErrHeaderFileParser(const OxErrHeaderFileParser& other) = default;
OxErrHeaderFileParser&
OxErrHeaderFileParser::operator=(const OxErrHeaderFileParser& other) = default;

OxErrHeaderFileParser::~OxErrHeaderFileParser()
{
    clear();
}

// Zeroing the code is what makes isValid() answer false afterwards. headerBaseName and
// sourceFileName keep their values.
void OxErrHeaderFileParser::clear()
{
    module.subModules = OxErrSubModuleMap();
    module.moduleName = QString();
    module.moduleCode = 0;
}

bool OxErrHeaderFileParser::isValid()
{
    return module.moduleCode != 0;
}

bool OxErrHeaderFileParser::parseHeaderFile(const QString& fileName, QString& errorMessage)
{
    const auto read = [&] {
        // Never waits on a FIFO: anything but a regular file is refused.
        QFile file;
        const OxErrOpening opening = oxErrOpenRegularFile(file, fileName);
        if (!opening.opened) {
            // A null refusal means opening.reason is passed on unchanged; otherwise the refusal is
            // wrapped with the file name. The two-argument arg() fills both places in one pass, so
            // a file name containing %2 is not itself substituted.
            errorMessage = opening.refusal.isNull()
                               ? opening.reason
                               : QStringLiteral("Failed to open file '%1'!, %2")
                                     .arg(fileName, opening.refusal);
            return false;
        }
        return oxErrParseHeader(module, sourceFileName, file, fileName, nullptr, errorMessage);
    };
    return oxErrNoThrow(read, [&] {
        errorMessage = oxErrOutOfMemoryMessage(fileName);
        return false;
    });
}

// Looks for the marker without parsing or touching module. A file that cannot be opened counts as
// no error header, with no reason given.
bool OxErrHeaderFileParser::isErrorHeaderFile(const QString& fileName)
{
    const auto read = [&] {
        QFile file;
        if (!oxErrOpenRegularFile(file, fileName).opened)
            return false;
        QTextStream stream(&file);
        QString line;
        // Stops at the first marker line, so the whole file is read only when there is none.
        while (OxErrHeaderFormat::readTrimmedLine(stream, line)) {
            if (line.startsWith(OxErrHeaderFormat::markerPrefix()))
                return true;
        }
        return false;
    };
    return oxErrNoThrow(read, [] { return false; });
}

// The block readers are the walk's, on a stream positioned by the caller.

bool OxErrHeaderFileParser::extractDefine(const QString& line, long& code, QString& symbol,
                                          QString& errorMessage)
{
    return OxErrHeaderWalk::extractDefine(sourceFileName, line, code, symbol, errorMessage);
}

bool OxErrHeaderFileParser::parseSubModules(QTextStream& stream, QString& errorMessage)
{
    return OxErrHeaderWalk(module, sourceFileName, stream).subModules(errorMessage);
}

bool OxErrHeaderFileParser::parseErrorCodes(QTextStream& stream, long subModuleCode,
                                            QString& errorMessage)
{
    return OxErrHeaderWalk(module, sourceFileName, stream)
        .errorCodes(OxErrCode::bits(subModuleCode), errorMessage);
}

bool OxErrHeaderFileParser::parseGlobalErrorCodes(QTextStream& stream, QString& errorMessage)
{
    return OxErrHeaderWalk(module, sourceFileName, stream).globalErrorCodes(errorMessage);
}

bool OxErrHeaderFileParser::parseSubModuleErrorCodes(QTextStream& stream,
                                                     const QString& subModuleSymbol,
                                                     QString& errorMessage)
{
    return OxErrHeaderWalk(module, sourceFileName, stream)
        .subModuleErrorCodes(subModuleSymbol, errorMessage);
}
