/*
 * Walks a header line by line, following the markers as the library's parser does, to give each
 * failure a line and to warn about what the parser accepts silently. lint() feeds lines to
 * fileLevelLine(), which hands the stream to a block method when a marker opens a block; that
 * method reads on until the end marker, a failure or the end of the stream. The blocks share the
 * tables of sub-modules and symbols, so a sub-module must be filed before its error codes. After a
 * failure the rest of the block is read at file level, and m_afterFailure keeps its markers from
 * being reported.
 */
#include "headerlinter.h"

#include "header/oxerrheaderformat.h"
#include "model/oxerrcodelayout.h"

#include <QtCore/QTextStream>

using namespace OxErrHeaderFormat;

namespace OxErrTool {
namespace {

QString hex(quint32 value)
{
    return QString::asprintf("0x%08X", value);
}

// Every keyword of the format, longest first where one begins another.
const QLatin1String KnownKeywords[] = {QLatin1String("ErrBeginGlobalErrorCodes"),
                                       QLatin1String("ErrBeginSubModules"),
                                       QLatin1String("ErrBeginErrorCodes"),
                                       QLatin1String("ErrEndSubModules"),
                                       QLatin1String("ErrEndErrorCodes"),
                                       QLatin1String("ModuleCode"),
                                       QLatin1String("ModuleName"),
                                       QLatin1String("TextContext"),
                                       QLatin1String("TextFile"),
                                       QLatin1String("Name"),
                                       QLatin1String("Text")};

bool isValueKey(const QString& keyword)
{
    return keyword == moduleCodeKey() || keyword == moduleNameKey() || keyword == textFileKey() ||
           keyword == textContextKey();
}

// Why a marker with a keyword the parser does not act on has no effect.
QString describeUnknownKeyword(const QString& keyword)
{
    // The whole list is searched for a keyword that differs only in case before any prefix is
    // tried, so "textfile" is reported as a matter of case and not as "Text" with more letters.
    for (const QLatin1String& known : KnownKeywords) {
        if (keyword.compare(known, Qt::CaseInsensitive) == 0)
            return QStringLiteral("marker keyword '%1' has no effect (keywords are case-sensitive: "
                                  "'%2')")
                .arg(keyword, known);
    }
    // The first match wins, which is why the longer keyword has to stand first in the list:
    // "TextFiles" must be explained by "TextFile", not by "Text".
    for (const QLatin1String& known : KnownKeywords) {
        if (keyword.startsWith(known, Qt::CaseInsensitive))
            return QStringLiteral("marker keyword '%1' has no effect (the keyword is '%2' with "
                                  "more letters after it)")
                .arg(keyword, known);
    }
    return QStringLiteral("unknown marker keyword '%1' has no effect").arg(keyword);
}

QString describeLines(int first, int last)
{
    if (first == 0)
        return QString();
    if (first == last)
        return QStringLiteral("; line %1 of its block is ignored").arg(first);
    return QStringLiteral("; lines %1-%2 of its block are ignored").arg(first).arg(last);
}

// Gives a phrase to hang on the end of a warning, and nothing for a count of 0, so the callers
// need no case of their own.
QString errorCount(int count)
{
    if (count == 0)
        return QString();
    if (count == 1)
        return QStringLiteral(" and its 1 error code");
    return QStringLiteral(" and its %1 error codes").arg(count);
}

} // namespace

HeaderLinter::HeaderLinter(const QString& sourceName) : m_sourceName(sourceName) {}

void HeaderLinter::lint(QTextStream& stream)
{
    while (!m_stopped && !stream.atEnd())
        fileLevelLine(stream, nextLine(stream));
    // The file can end inside an ignored block, whose warning is still being held back.
    finishIgnoredBlock();
    // Has to wait for the end, because the check needs the module code and its marker may stand
    // below the error codes.
    checkErrorValues();
}

// Both the file level and the blocks read through this method, so m_line stays in step with the
// stream wherever a finding is made.
QString HeaderLinter::nextLine(QTextStream& stream)
{
    ++m_line;
    return stream.readLine().trimmed();
}

void HeaderLinter::fileLevelLine(QTextStream& stream, const QString& line)
{
    if (!line.startsWith(markerPrefix())) {
        // Ordinary lines at file level matter only as part of a block that was not opened; they
        // are counted for its warning.
        if (m_ignored.markerLine > 0)
            extendIgnoredBlock();
        return;
    }
    const QString keyword = markerKeyword(line).toString();
    QStringRef value;
    const bool hasValue = markerValue(line, value);
    // The two markers that open the sub-module and the global block work without a value. The
    // others need the colon and a value, and without them they are treated like unknown ones.
    const bool acts = keyword == beginSubModules() || keyword == beginGlobalErrorCodes() ||
                      ((keyword == beginErrorCodes() || isValueKey(keyword)) && hasValue);
    if (!acts) {
        inactiveMarker(keyword);
        return;
    }
    // A marker that acts ends both an ignored block and the remains of a failed one, even when no
    // end marker was seen. The module name and the text keys have no branch below, so this is all
    // they do here.
    finishIgnoredBlock();
    m_afterFailure = false;
    if (keyword == beginSubModules()) {
        subModuleBlock(stream);
    } else if (keyword == beginGlobalErrorCodes()) {
        globalBlock(stream);
    } else if (keyword == beginErrorCodes()) {
        subModuleErrorBlock(stream, value.toString());
    } else if (keyword == moduleCodeKey()) {
        bool converted = false;
        m_moduleCode = value.toInt(&converted, 16);
        // Noted before the conversion is checked, so the line is known even for a code that fails.
        // A later marker overwrites both values.
        m_moduleCodeLine = m_line;
        if (!converted) {
            error(m_line, QStringLiteral("module code '%1' does not convert to a number; nothing "
                                         "after this line is read")
                              .arg(value.toString()));
            // Ends the loop in lint(). The failure goes through error() and not parserError(), as
            // no rest of a block follows that would have to be skipped.
            m_stopped = true;
            return;
        }
        const quint32 code = OxErrCode::bits(m_moduleCode);
        if (code != OxErrCode::moduleCode(code))
            warning(m_line, QStringLiteral("module code %1 has bits outside the module field %2; "
                                           "the database seeks its codes under %3")
                                .arg(hex(code), hex(OxErrCode::ModuleMask),
                                     hex(OxErrCode::moduleCode(code))));
    }
}

// A marker line at file level that the parser passes over. Reports it unless
// it belongs to a block that was already reported.
void HeaderLinter::inactiveMarker(const QString& keyword)
{
    const bool looksLikeBegin = keyword.startsWith(QLatin1String("ErrBegin"), Qt::CaseInsensitive);
    const bool looksLikeEnd = keyword.startsWith(QLatin1String("ErrEnd"), Qt::CaseInsensitive);
    if (m_ignored.markerLine > 0) {
        // Within an ignored block any marker that does not look like a beginning is just one more
        // ignored line. An end marker is counted first and then closes the block; a new beginning
        // closes the old block and is judged afresh below.
        if (!looksLikeBegin) {
            extendIgnoredBlock();
            if (looksLikeEnd)
                finishIgnoredBlock();
            return;
        }
        finishIgnoredBlock();
    }
    if (m_afterFailure) {
        // The rest of a failed block, which the parser reads at file level.
        if (looksLikeEnd)
            m_afterFailure = false;
        return;
    }
    // "//**" followed by no letter at all is taken as decoration ("//*****").
    if (keyword.isEmpty())
        return;

    QString text;
    if (keyword == QLatin1String("ErrEndSubModules") ||
        keyword == QLatin1String("ErrEndErrorCodes"))
        text = QStringLiteral("end marker '//**%1' outside a block has no effect").arg(keyword);
    else if (keyword == QLatin1String("Name"))
        text = QStringLiteral("name line outside a sub-module block has no effect");
    else if (keyword == QLatin1String("Text"))
        text = QStringLiteral("text line outside an error-code block has no effect");
    else if (keyword == beginErrorCodes())
        text = QStringLiteral("'//**ErrBeginErrorCodes' without a colon opens no block");
    else if (isValueKey(keyword))
        text =
            QStringLiteral("'//**%1' without a colon after the keyword has no effect").arg(keyword);
    else
        text = describeUnknownKeyword(keyword);

    if (looksLikeBegin) {
        m_ignored.markerLine = m_line;
        m_ignored.text = text;
        m_ignored.firstLine = 0;
        m_ignored.lastLine = 0;
    } else {
        warning(m_line, text);
    }
}

void HeaderLinter::extendIgnoredBlock()
{
    if (m_ignored.firstLine == 0)
        m_ignored.firstLine = m_line;
    m_ignored.lastLine = m_line;
}

// Does nothing when no block is open, so callers need not ask first. The reset keeps the block
// from being reported twice.
void HeaderLinter::finishIgnoredBlock()
{
    if (m_ignored.markerLine == 0)
        return;
    warning(m_ignored.markerLine,
            m_ignored.text + describeLines(m_ignored.firstLine, m_ignored.lastLine));
    m_ignored = IgnoredBlock();
}

// Each define needs a name line before it, and the name is used up by it. The first failure leaves
// the block at once, and a block that the end of the file cuts off gives no finding.
void HeaderLinter::subModuleBlock(QTextStream& stream)
{
    QString pendingName;
    while (!stream.atEnd()) {
        const QString line = nextLine(stream);
        switch (classifyBlockLine(line, endSubModulesMarker(), nameMarker())) {
        case BlockLine::End:
            return;
        case BlockLine::Skip:
            break;
        case BlockLine::PendingText:
            // A second name line before the define replaces the first.
            pendingName = pendingText(line, nameMarker()).trimmed().toString();
            break;
        case BlockLine::Define: {
            quint32 value = 0;
            QString symbol;
            if (!define(line, value, symbol))
                return;
            if (pendingName.isEmpty()) {
                parserError(m_line, QStringLiteral("File: %1, sub module text is missing for %2")
                                        .arg(m_sourceName, symbol));
                return;
            }
            defineSymbol(symbol);
            if (value != OxErrCode::subModuleKey(value))
                warning(m_line, QStringLiteral("sub-module value %1 of %2 has bits outside the "
                                               "sub-module field %3")
                                    .arg(hex(value), symbol, hex(OxErrCode::SubModuleMask)));
            // The earlier entry has to be described before insert() below overwrites it. The new
            // entry starts without errors, so the codes filed under the old one are lost, and the
            // warning gives their number.
            const auto earlier = m_subModules.constFind(value);
            if (earlier != m_subModules.constEnd())
                warning(m_line,
                        QStringLiteral("sub-module value %1 of %2 replaces %3 filed at line %4%5")
                            .arg(hex(value), symbol, earlier->filed.symbol)
                            .arg(earlier->filed.line)
                            .arg(errorCount(earlier->errors.size())));
            m_subModules.insert(value, SubModule{Filed{symbol, m_line}, pendingName, {}});
            pendingName.clear();
            break;
        }
        }
    }
}

void HeaderLinter::errorCodeBlock(QTextStream& stream, quint32 subModuleKey)
{
    QString pending;
    while (!stream.atEnd()) {
        const QString line = nextLine(stream);
        switch (classifyBlockLine(line, endErrorCodesMarker(), textMarker())) {
        case BlockLine::End:
            return;
        case BlockLine::Skip:
            break;
        case BlockLine::PendingText:
            pending = pendingText(line, textMarker()).trimmed().toString();
            break;
        case BlockLine::Define: {
            quint32 value = 0;
            QString symbol;
            if (!define(line, value, symbol))
                return;
            // A reserved code needs no text and is not filed, but its symbol still counts as
            // defined. The pending text is dropped, or it would pass to the next define.
            if (OxErrCode::isReservedCode(value)) {
                defineSymbol(symbol);
                pending.clear();
                break;
            }
            if (pending.isEmpty()) {
                parserError(m_line, QStringLiteral("File: %1, error text is missing for %2")
                                        .arg(m_sourceName, symbol));
                return;
            }
            defineSymbol(symbol);
            // Both callers pass a key that is already filed, so operator[] finds the entry and
            // does not create an empty one without a symbol.
            SubModule& subModule = m_subModules[subModuleKey];
            const auto earlier = subModule.errors.constFind(value);
            if (earlier != subModule.errors.constEnd())
                warning(m_line, QStringLiteral("error value %1 of %2 replaces %3 filed at line %4 "
                                               "in sub-module %5 (%6)")
                                    .arg(hex(value), symbol, earlier->symbol)
                                    .arg(earlier->line)
                                    .arg(hex(subModuleKey), subModule.filed.symbol));
            subModule.errors.insert(value, Filed{symbol, m_line});
            // Kept apart from the table so that a value replaced later is still checked at its own
            // line.
            m_errorValues.append(ErrorValue{value, subModuleKey, m_line});
            pending.clear();
            break;
        }
        }
    }
}

void HeaderLinter::globalBlock(QTextStream& stream)
{
    const QString globalName = QStringLiteral("global_SubModule");
    const QString globalSymbol = QStringLiteral("GLOBAL_SUBMODULE");
    const auto earlier = m_subModules.constFind(OxErrCode::GlobalSubModuleKey);
    // A written header lists the global sub-module in its sub-module block
    // too; the global block then replaces it by its equal.
    if (earlier != m_subModules.constEnd()) {
        // An entry filed at the line of the last global block came from that block; any other
        // entry under this key came from a sub-module block.
        const bool fromGlobalBlock =
            m_globalBlockLine > 0 && earlier->filed.line == m_globalBlockLine;
        const bool isItsEqual = earlier->filed.symbol == globalSymbol &&
                                earlier->name == globalName && earlier->errors.isEmpty();
        if (fromGlobalBlock)
            warning(m_line, QStringLiteral("second global error-code block replaces the one at "
                                           "line %1%2")
                                .arg(m_globalBlockLine)
                                .arg(errorCount(earlier->errors.size())));
        else if (!isItsEqual)
            warning(m_line, QStringLiteral("global error-code block replaces sub-module %1 filed "
                                           "under 0 at line %2%3")
                                .arg(earlier->filed.symbol)
                                .arg(earlier->filed.line)
                                .arg(errorCount(earlier->errors.size())));
    }
    // Set only now, as the warning above still needs the line of the previous block.
    m_globalBlockLine = m_line;
    // The entry has to exist before errorCodeBlock() files codes under its key. It replaces an
    // equal one too, so its line is then that of the global block.
    m_subModules.insert(OxErrCode::GlobalSubModuleKey,
                        SubModule{Filed{globalSymbol, m_line}, globalName, {}});
    errorCodeBlock(stream, OxErrCode::GlobalSubModuleKey);
}

// The marker names a symbol while the table is keyed by value, so the entries are searched one by
// one. A symbol filed under FailCode is treated like one not found and gives the same error.
void HeaderLinter::subModuleErrorBlock(QTextStream& stream, const QString& symbol)
{
    for (auto it = m_subModules.constBegin(); it != m_subModules.constEnd(); ++it) {
        if (it->filed.symbol != symbol)
            continue;
        if (it.key() == OxErrCode::FailCode)
            break;
        // The search ends right after this call, because errorCodeBlock() changes the table that
        // the iterator walks.
        errorCodeBlock(stream, it.key());
        return;
    }
    parserError(m_line,
                QStringLiteral("File: %1, Submodule Symbol %2 not defined before Errorcodes were "
                               "defined!")
                    .arg(m_sourceName, symbol));
}

// Reads the value as hexadecimal with or without the prefix, so "10" and "0x10" both give 16, and
// tries the two special words only when that fails. On false the error has been reported and the
// caller must leave its block.
bool HeaderLinter::define(const QString& line, quint32& value, QString& symbol)
{
    const Define found = matchDefine(line);
    symbol = found.symbol.toString();
    bool converted = false;
    value = found.value.toUInt(&converted, 16);
    if (converted)
        return true;
    if (found.value == successWord()) {
        value = 0;
        return true;
    }
    if (found.value == failWord()) {
        value = OxErrCode::FailCode;
        return true;
    }
    parserError(m_line, QStringLiteral("File: %1, couldn't convert %2 to int")
                            .arg(m_sourceName, found.value.toString()));
    return false;
}

// The line of the first definition is kept, so a third one is also reported against the first.
// Symbols of sub-modules and of error codes share this one table.
void HeaderLinter::defineSymbol(const QString& symbol)
{
    const auto earlier = m_symbols.constFind(symbol);
    if (earlier != m_symbols.constEnd()) {
        warning(m_line,
                QStringLiteral("symbol %1 is defined again; it was first defined at line %2")
                    .arg(symbol)
                    .arg(*earlier));
        return;
    }
    m_symbols.insert(symbol, m_line);
}

void HeaderLinter::checkErrorValues()
{
    // Uses the module code that was read last, reduced to the module field, since that is what the
    // codes are compared with.
    const quint32 module = OxErrCode::moduleCode(OxErrCode::bits(m_moduleCode));
    for (const ErrorValue& filed : qAsConst(m_errorValues)) {
        if (filed.value == OxErrCode::errorKey(filed.value))
            continue;
        QString text = QStringLiteral("error value %1 has bits outside the error-key field %2")
                           .arg(hex(filed.value), hex(OxErrCode::ErrorKeyMask));
        if (OxErrCode::isWholeCodeKey(filed.value)) {
            // The database keys these codes by the whole code, but only in
            // the sub-module and module that the code itself names.
            const quint32 ownSubModule = OxErrCode::subModuleKey(filed.value);
            const quint32 ownModule = OxErrCode::moduleCode(filed.value);
            // A whole code that stands in the sub-module and module it names itself is no fault.
            // If only one of the two differs, the warning names the place where it would belong.
            if (ownSubModule == filed.subModuleKey && ownModule == module)
                continue;
            text += QStringLiteral("; the database keys it by the whole code only in sub-module "
                                   "%1 of module %2")
                        .arg(hex(ownSubModule), hex(ownModule));
        }
        warning(filed.line, text);
    }
}

void HeaderLinter::error(int line, const QString& text)
{
    m_diagnostics.append(Diagnostic{Diagnostic::Error, line, text});
}

// The text has to match the parser's own message character for character: diagnoseHeader()
// compares the two and reports the failure a second time, without a line, when they differ.
void HeaderLinter::parserError(int line, const QString& text)
{
    error(line, text);
    m_lastParserMessage = text;
    m_afterFailure = true;
}

void HeaderLinter::warning(int line, const QString& text)
{
    m_diagnostics.append(Diagnostic{Diagnostic::Warning, line, text});
}

} // namespace OxErrTool
