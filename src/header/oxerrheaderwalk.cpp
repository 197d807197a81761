/*
 * Reads a header line by line, files its sub-modules and error codes in a module and, if there is
 * an observer, tells it what each line was. The file-level loop acts on markers; a block marker
 * hands the same stream to a shared block loop, which reads on until the end marker, a failing
 * define or the end of input, and then returns to file level. Both loops share one line buffer, so
 * references into a line die at the next read. Sub-modules must be filed before the error block
 * that names them, since that block looks its symbol up in the module.
 */
#include "oxerrheaderwalk.h"

#include "../model/oxerrcodelayout.h"
#include "../model/oxerrnothrow.h"
#include "oxerrheaderformat.h"

#include <QtCore/QFileInfo>
#include <QtCore/QIODevice>
#include <QtCore/QTextStream>

using namespace OxErrHeaderFormat;

namespace {

// The parser's four messages about a block.
QString badValueMessage(const QString& source, const QStringRef& word)
{
    // Both values go in through one arg() call, so a "%2" inside the file name is not taken for a
    // placeholder.
    return QStringLiteral("File: %1, couldn't convert %2 to int").arg(source, word.toString());
}

QString missingNameMessage(const QString& source, const QString& symbol)
{
    return QStringLiteral("File: %1, sub module text is missing for %2").arg(source, symbol);
}

QString missingTextMessage(const QString& source, const QString& symbol)
{
    return QStringLiteral("File: %1, error text is missing for %2").arg(source, symbol);
}

QString unknownSubModuleMessage(const QString& source, const QString& symbol)
{
    return QStringLiteral("File: %1, Submodule Symbol %2 not defined before Errorcodes were "
                          "defined!")
        .arg(source, symbol);
}

} // namespace

OxErrHeaderWalk::OxErrHeaderWalk(OxErrModule& module, const QString& sourceFileName,
                                 QTextStream& stream, OxErrHeaderObserver* observer)
    : m_module(module), m_sourceFileName(sourceFileName), m_stream(stream), m_observer(observer)
{
}

bool OxErrHeaderWalk::readLine()
{
    // Counts only lines read: the reads after a stop leave the number alone.
    if (!readTrimmedLine(m_stream, m_line))
        return false;
    ++m_lineNumber;
    return true;
}

// Adds the walk's own state to a line that the caller has classified. Callers check m_observer
// first; it is not tested here.
void OxErrHeaderWalk::report(OxErrHeaderLine& line)
{
    line.number = m_lineNumber;
    line.text = &m_line;
    line.block = m_block;
    // This is the key of the error block entered last and is not reset when that block ends, so it
    // tells something only while block is ErrorCodeBlock.
    line.subModuleKey = m_subModuleKey;
    m_observer->line(line);
}

bool OxErrHeaderWalk::fileLevel(QString& errorMessage)
{
    bool status = true;
    while (status && readLine()) {
        if (!m_line.startsWith(markerPrefix())) {
            if (m_observer) {
                OxErrHeaderLine plain;
                report(plain);
            }
            continue;
        }
        const QStringRef keyword = markerKeyword(m_line);
        QStringRef value;
        const bool hasValue = markerValue(m_line, value);
        OxErrHeaderLine marker;
        marker.kind = OxErrHeaderLine::Marker;
        marker.keyword = keyword;
        marker.value = hasValue ? value : QStringRef();
        if (keyword == beginSubModules()) {
            // The report has to come before the block is read: keyword and value refer into
            // m_line, which the block's first read overwrites.
            if (m_observer)
                report(marker);
            // The block's result is not used: after a failing define its message stays in
            // errorMessage and this loop goes on with the next line. What remains of that block is
            // then read as file-level lines, where its defines are plain.
            subModules(errorMessage);
        } else if (keyword == beginGlobalErrorCodes()) {
            if (m_observer)
                report(marker);
            globalErrorCodes(errorMessage);
        } else if (keyword == beginErrorCodes() && hasValue) {
            // Told before the block's lines, whether or not the block opens.
            if (m_observer) {
                quint32 key = 0;
                if (!findErrorBlock(value, key))
                    marker.failure = OxErrHeaderLine::UnknownSubModule;
                report(marker);
            }
            // toString() makes a copy, because the block reads new lines into the buffer that
            // value refers to.
            subModuleErrorCodes(value.toString(), errorMessage);
        } else if (keyword == moduleCodeKey() && hasValue) {
            // The conversion writes straight into the loop's condition. A value that does not
            // convert is still reported below, and then the loop ends and false is returned.
            m_module.moduleCode = moduleCodeValue(value, &status);
            if (m_observer) {
                marker.code = OxErrCode::bits(m_module.moduleCode);
                if (!status)
                    marker.failure = OxErrHeaderLine::BadModuleCode;
                report(marker);
            }
        } else if (keyword == moduleNameKey() && hasValue) {
            m_module.moduleName = value.toString();
            if (m_observer)
                report(marker);
        } else if (keyword == textFileKey() && hasValue) {
            m_module.textFile = value.toString();
            if (m_observer)
                report(marker);
        } else if (keyword == textContextKey() && hasValue) {
            m_module.textContext = value.toString();
            if (m_observer)
                report(marker);
        } else if (m_observer) {
            marker.kind = OxErrHeaderLine::InactiveMarker;
            report(marker);
        }
    }
    return status;
}

// Sets code and symbol even when it fails, so that block() can still report them; the code then
// comes from the value 0. errorMessage is touched only on failure.
bool OxErrHeaderWalk::extractDefine(const QString& sourceFileName, const QString& line, long& code,
                                    QString& symbol, QString& errorMessage)
{
    const Define define = matchDefine(line);
    symbol = define.symbol.toString();
    quint32 value = 0;
    const bool converted = defineValue(define.value, value);
    code = OxErrCode::toLong(value);
    if (!converted)
        errorMessage = badValueMessage(sourceFileName, define.value);
    return converted;
}

// The loop that both block kinds share. fileDefine files the define of a
// line whose value converted, given the pending text; it sets the line's
// kind and failure and returns false when the define ends the block.
template <typename FileDefine>
bool OxErrHeaderWalk::block(OxErrHeaderLine::Block kind, QLatin1String endMarker,
                            QLatin1String textMarker, QString& errorMessage, FileDefine fileDefine)
{
    // Set before the first read so that each line of the block is reported with its kind; both
    // ways out set it back to FileLevel.
    m_block = kind;
    bool status = true;
    QString pending;
    while (status && readLine()) {
        OxErrHeaderLine line;
        switch (classifyBlockLine(m_line, endMarker, textMarker)) {
        case BlockLine::End:
            line.kind = OxErrHeaderLine::BlockEnd;
            // Told while m_block still names the block, so the end marker counts as part of it.
            if (m_observer)
                report(line);
            m_block = OxErrHeaderLine::FileLevel;
            return true;
        case BlockLine::Skip:
            line.kind = OxErrHeaderLine::BlockSkip;
            break;
        case BlockLine::PendingText:
            line.kind = OxErrHeaderLine::PendingText;
            line.pendingText = pendingText(m_line, textMarker).trimmed();
            // Copied, since the text must outlive this line: comments and blank lines may stand
            // between it and its define. A second text line before the define replaces the first.
            pending = line.pendingText.toString();
            break;
        case BlockLine::Define: {
            long code = -1;
            QString symbol;
            if (extractDefine(m_sourceFileName, m_line, code, symbol, errorMessage)) {
                // pending is passed by reference: the callback clears it once a define has used
                // it.
                status = fileDefine(line, OxErrCode::bits(code), symbol, pending);
            } else {
                line.kind = OxErrHeaderLine::Failed;
                line.failure = OxErrHeaderLine::BadValue;
                status = false;
            }
            if (m_observer) {
                // Matched a second time because the observer gets references into m_line, while
                // extractDefine() hands out a copy of the symbol and no value word.
                const Define define = matchDefine(m_line);
                line.symbol = define.symbol;
                line.valueWord = define.value;
                line.code = OxErrCode::bits(code);
            }
            break;
        }
        }
        if (m_observer)
            report(line);
    }
    // Reached after a failing define, or with status still true when the input ends without an end
    // marker, which therefore counts as success.
    m_block = OxErrHeaderLine::FileLevel;
    return status;
}

bool OxErrHeaderWalk::subModules(QString& errorMessage)
{
    const auto fileSubModule = [&](OxErrHeaderLine& line, quint32 code, const QString& symbol,
                                   QString& pendingName) {
        if (pendingName.isEmpty()) {
            errorMessage = missingNameMessage(m_sourceFileName, symbol);
            line.kind = OxErrHeaderLine::Failed;
            line.failure = OxErrHeaderLine::MissingName;
            return false;
        }
        line.kind = OxErrHeaderLine::Filed;
        OxErrSubModule subModule;
        subModule.name = pendingName;
        subModule.symbol = symbol;
        // The map key stays unsigned while the stored code is an int, so 0xFFFFFFFF is filed under
        // that key with the code -1.
        subModule.code = static_cast<int>(code);
        m_module.subModules.insert(code, subModule);
        // Used up, so that the next define needs a name line of its own instead of inheriting this
        // one.
        pendingName = QString();
        return true;
    };
    return block(OxErrHeaderLine::SubModuleBlock, endSubModulesMarker(), nameMarker(), errorMessage,
                 fileSubModule);
}

bool OxErrHeaderWalk::errorCodes(quint32 subModuleKey, QString& errorMessage)
{
    m_subModuleKey = subModuleKey;
    // Both callers have filed the sub-module; the reference stays valid while
    // only its own entries change.
    OxErrSymbolTextMap& errorCodes = m_module.subModules.find(subModuleKey)->errorCodes;
    const auto fileError = [&](OxErrHeaderLine& line, quint32 code, const QString& symbol,
                               QString& pendingText) {
        // Asked before the text check, so a reserved code needs no text. A text that was pending
        // is dropped, or it would attach to the next define.
        if (OxErrCode::isReservedCode(code)) {
            line.kind = OxErrHeaderLine::NotFiled;
            pendingText = QString();
            return true;
        }
        if (pendingText.isEmpty()) {
            errorMessage = missingTextMessage(m_sourceFileName, symbol);
            line.kind = OxErrHeaderLine::Failed;
            line.failure = OxErrHeaderLine::MissingText;
            return false;
        }
        line.kind = OxErrHeaderLine::Filed;
        OxErrSymbolText entry(symbol, pendingText);
        entry.code = static_cast<int>(code);
        errorCodes.insert(code, entry);
        pendingText = QString();
        return true;
    };
    return block(OxErrHeaderLine::ErrorCodeBlock, endErrorCodesMarker(), textMarker(), errorMessage,
                 fileError);
}

bool OxErrHeaderWalk::globalErrorCodes(QString& errorMessage)
{
    OxErrSubModule global;
    global.name = globalSubModuleName();
    global.symbol = globalSubModuleSymbol();
    global.code = 0;
    // Must be filed before errorCodes() runs, which looks the key up and uses the result without
    // testing it.
    m_module.subModules.insert(OxErrCode::GlobalSubModuleKey, global);
    return errorCodes(OxErrCode::GlobalSubModuleKey, errorMessage);
}

void OxErrHeaderWalk::reportLineTooLong()
{
    if (!m_observer)
        return;
    // The line was not kept: it stands as an empty one.
    m_line.clear();
    // readLine() does not count a line it rejects, so the number is advanced here to point at the
    // line that stopped the reading.
    ++m_lineNumber;
    OxErrHeaderLine line;
    line.failure = OxErrHeaderLine::LineTooLong;
    report(line);
}

bool OxErrHeaderWalk::findErrorBlock(const QStringRef& subModuleSymbol, quint32& key) const
{
    for (auto it = m_module.subModules.constBegin(); it != m_module.subModules.constEnd(); ++it) {
        // The symbol must equal the marker's value exactly. The value is not trimmed after the
        // colon, so " ABC" does not find "ABC".
        if (it.value().symbol != subModuleSymbol)
            continue;
        key = it.key();
        // The first match decides, even when it is filed under FailCode: a later sub-module with
        // the same symbol is not tried.
        return key != OxErrCode::FailCode;
    }
    return false;
}

bool OxErrHeaderWalk::subModuleErrorCodes(const QString& subModuleSymbol, QString& errorMessage)
{
    quint32 key = 0;
    if (findErrorBlock(QStringRef(&subModuleSymbol), key))
        return errorCodes(key, errorMessage);
    errorMessage = unknownSubModuleMessage(m_sourceFileName, subModuleSymbol);
    return false;
}

QString oxErrOutOfMemoryMessage(const QString& fileName)
{
    return QStringLiteral("File: %1, not enough memory to read the header; reading stopped")
        .arg(fileName);
}

bool oxErrParseHeader(OxErrModule& module, QString& sourceFileName, QIODevice& device,
                      const QString& fileName, OxErrHeaderObserver* observer, QString& errorMessage)
{
    // What was filed before a failure stays, as after any other stop.
    const auto read = [&] {
        QTextStream stream(&device);
        // Only the last suffix is dropped: "dir/a.b.h" gives "a.b".
        module.headerBaseName = QFileInfo(fileName).completeBaseName();
        sourceFileName = fileName;
        OxErrHeaderWalk walk(module, sourceFileName, stream, observer);
        const bool status = walk.fileLevel(errorMessage);
        // A line that is too long looks like the end of input to both loops, so the walk itself
        // can return true. Only the stream's status tells the two apart, and it is checked here
        // after the walk has unwound to file level.
        if (status && stream.status() == QTextStream::ReadCorruptData) {
            errorMessage = QStringLiteral("File: %1, a line is longer than %2 characters; "
                                          "reading stopped there")
                               .arg(sourceFileName, QString::number(MaxLineLength));
            walk.reportLineTooLong();
            return false;
        }
        return status;
    };
    return oxErrNoThrow(read, [&] {
        errorMessage = oxErrOutOfMemoryMessage(fileName);
        return false;
    });
}
