#include <oxerr/oxerrheaderfileparser.h>

#include "../model/oxerrcodelayout.h"
#include "../model/oxerrnothrow.h"
#include "oxerrheaderformat.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTextStream>

using namespace OxErrHeaderFormat;

OxErrHeaderFileParser::OxErrHeaderFileParser() = default;
OxErrHeaderFileParser::OxErrHeaderFileParser(const OxErrHeaderFileParser& other) = default;
OxErrHeaderFileParser&
OxErrHeaderFileParser::operator=(const OxErrHeaderFileParser& other) = default;

OxErrHeaderFileParser::~OxErrHeaderFileParser()
{
    clear();
}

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
    // What was filed before a failure stays, as after any other stop.
    const auto read = [&] {
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly)) {
            errorMessage = file.errorString();
            return false;
        }
        QTextStream stream(&file);
        module.headerBaseName = QFileInfo(fileName).completeBaseName();
        sourceFileName = fileName;

        bool status = true;
        QString line;
        while (status && readTrimmedLine(stream, line)) {
            if (!line.startsWith(markerPrefix()))
                continue;
            const QStringRef keyword = markerKeyword(line);
            QStringRef value;
            if (keyword == beginSubModules()) {
                parseSubModules(stream, errorMessage);
            } else if (keyword == beginGlobalErrorCodes()) {
                parseGlobalErrorCodes(stream, errorMessage);
            } else if (keyword == beginErrorCodes()) {
                if (markerValue(line, value))
                    parseSubModuleErrorCodes(stream, value.toString(), errorMessage);
            } else if (keyword == moduleCodeKey()) {
                if (markerValue(line, value))
                    module.moduleCode = value.toInt(&status, 16);
            } else if (keyword == moduleNameKey()) {
                if (markerValue(line, value))
                    module.moduleName = value.toString();
            } else if (keyword == textFileKey()) {
                if (markerValue(line, value))
                    module.textFile = value.toString();
            } else if (keyword == textContextKey()) {
                if (markerValue(line, value))
                    module.textContext = value.toString();
            }
        }
        if (status && stream.status() == QTextStream::ReadCorruptData) {
            errorMessage = QStringLiteral("File: %1, a line is longer than %2 characters; "
                                          "reading stopped there")
                               .arg(sourceFileName, QString::number(MaxLineLength));
            return false;
        }
        return status;
    };
    return oxErrNoThrow(read, [&] {
        errorMessage =
            QStringLiteral("File: %1, not enough memory to read the header; reading stopped")
                .arg(fileName);
        return false;
    });
}

bool OxErrHeaderFileParser::isErrorHeaderFile(const QString& fileName)
{
    const auto read = [&] {
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        QTextStream stream(&file);
        QString line;
        while (readTrimmedLine(stream, line)) {
            if (line.startsWith(markerPrefix()))
                return true;
        }
        return false;
    };
    return oxErrNoThrow(read, [] { return false; });
}

bool OxErrHeaderFileParser::extractDefine(const QString& line, long& code, QString& symbol,
                                          QString& errorMessage)
{
    const Define define = matchDefine(line);
    symbol = define.symbol.toString();
    bool converted = false;
    code = OxErrCode::toLong(hexValue(define.value, &converted));
    if (converted)
        return true;
    if (define.value == successWord()) {
        code = OxErrCode::toLong(OxErrCode::SuccessCode);
        return true;
    }
    if (define.value == failWord()) {
        code = OxErrCode::toLong(OxErrCode::FailCode);
        return true;
    }
    errorMessage = QStringLiteral("File: %1, couldn't convert %2 to int")
                       .arg(sourceFileName, define.value.toString());
    return false;
}

bool OxErrHeaderFileParser::parseSubModules(QTextStream& stream, QString& errorMessage)
{
    QString pendingName;
    QString pendingSymbol;
    long pendingCode = -1;
    QString line;
    while (readTrimmedLine(stream, line)) {
        switch (classifyBlockLine(line, endSubModulesMarker(), nameMarker())) {
        case BlockLine::End:
            return true;
        case BlockLine::Skip:
            break;
        case BlockLine::PendingText:
            pendingName = pendingText(line, nameMarker()).trimmed().toString();
            break;
        case BlockLine::Define:
            if (!extractDefine(line, pendingCode, pendingSymbol, errorMessage))
                return false;
            if (pendingName.isEmpty()) {
                errorMessage = QStringLiteral("File: %1, sub module text is missing for %2")
                                   .arg(sourceFileName, pendingSymbol);
                return false;
            }
            OxErrSubModule subModule;
            subModule.name = pendingName;
            subModule.symbol = pendingSymbol;
            subModule.code = static_cast<int>(OxErrCode::bits(pendingCode));
            module.subModules.insert(OxErrCode::bits(pendingCode), subModule);
            pendingName = QString();
            pendingSymbol = QString();
            pendingCode = -1;
            break;
        }
    }
    return true;
}

bool OxErrHeaderFileParser::parseErrorCodes(QTextStream& stream, long subModuleCode,
                                            QString& errorMessage)
{
    // Both callers have filed the sub-module; the reference stays valid while
    // only its own entries change.
    OxErrSymbolTextMap& errorCodes =
        module.subModules.find(OxErrCode::bits(subModuleCode))->errorCodes;
    QString pendingText;
    QString pendingSymbol;
    long pendingCode = -1;
    QString line;
    while (readTrimmedLine(stream, line)) {
        switch (classifyBlockLine(line, endErrorCodesMarker(), textMarker())) {
        case BlockLine::End:
            return true;
        case BlockLine::Skip:
            break;
        case BlockLine::PendingText:
            pendingText = OxErrHeaderFormat::pendingText(line, textMarker()).trimmed().toString();
            break;
        case BlockLine::Define: {
            if (!extractDefine(line, pendingCode, pendingSymbol, errorMessage))
                return false;
            const quint32 key = OxErrCode::bits(pendingCode);
            if (!OxErrCode::isReservedCode(key)) {
                if (pendingText.isEmpty()) {
                    errorMessage = QStringLiteral("File: %1, error text is missing for %2")
                                       .arg(sourceFileName, pendingSymbol);
                    return false;
                }
                OxErrSymbolText entry(pendingSymbol, pendingText);
                entry.code = static_cast<int>(key);
                errorCodes.insert(key, entry);
            }
            pendingText = QString();
            pendingSymbol = QString();
            pendingCode = -1;
            break;
        }
        }
    }
    return true;
}

bool OxErrHeaderFileParser::parseGlobalErrorCodes(QTextStream& stream, QString& errorMessage)
{
    OxErrSubModule global;
    global.name = QStringLiteral("global_SubModule");
    global.symbol = QStringLiteral("GLOBAL_SUBMODULE");
    global.code = 0;
    module.subModules.insert(OxErrCode::GlobalSubModuleKey, global);
    return parseErrorCodes(stream, OxErrCode::GlobalSubModuleKey, errorMessage);
}

bool OxErrHeaderFileParser::parseSubModuleErrorCodes(QTextStream& stream,
                                                     const QString& subModuleSymbol,
                                                     QString& errorMessage)
{
    for (auto it = module.subModules.constBegin(); it != module.subModules.constEnd(); ++it) {
        if (it.value().symbol != subModuleSymbol)
            continue;
        if (it.key() == OxErrCode::FailCode)
            break;
        return parseErrorCodes(stream, OxErrCode::toLong(it.key()), errorMessage);
    }
    errorMessage =
        QStringLiteral("File: %1, Submodule Symbol %2 not defined before Errorcodes were defined!")
            .arg(sourceFileName, subModuleSymbol);
    return false;
}
