/*
 * Follows the parser through a header and words what is wrong with it. line() takes each line with
 * what the parser made of it, checks its encoding and comment state, and passes it on by the block
 * it stands in. A text line waits in m_pending until a define takes it or takePending reports it,
 * while m_subModules and m_symbols keep what came before, to tell what replaces what. Where a
 * block breaks off or does not open, the lines after it are gathered in m_dropped. finish() comes
 * last, for the findings that need the whole header.
 */
#include "headerlinter.h"

#include "hexcode.h"
#include "invaliddefine.h"
#include "localeencoding.h"
#include "markerspelling.h"

#include "compiled/oxerrcompiledformat.h"
#include "header/oxerrheaderformat.h"
#include "model/oxerrcodelayout.h"

#include <algorithm>

using namespace OxErrHeaderFormat;

namespace OxErrTool {
namespace {

// The markers that carry a value after a colon; inactiveMarker asks this to word a line where the
// colon is lacking.
bool isValueKey(const QStringRef& keyword)
{
    return keyword == moduleCodeKey() || keyword == moduleNameKey() || keyword == textFileKey() ||
           keyword == textContextKey();
}

// The tail of a message about a replaced sub-module, whose error codes go with it. A count of 0
// gives nothing, so the message then ends at the line number.
QString errorCount(int count)
{
    if (count == 0)
        return QString();
    if (count == 1)
        return QStringLiteral(" and its 1 error code");
    return QStringLiteral(" and its %1 error codes").arg(count);
}

} // namespace

QString HeaderLinter::quotedLine(const QString& text)
{
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

void HeaderLinter::line(const OxErrHeaderLine& line)
{
    m_lastLine = line.number;
    if (line.text->startsWith(markerPrefix()))
        m_sawMarker = true;
    if (line.failure == OxErrHeaderLine::LineTooLong) {
        // Reading ends here, so a block being dropped is closed before the finding on this line is
        // made.
        finishDropped();
        report(line.number, Finding::LineLength,
               QStringLiteral("line is longer than %1 characters; nothing from here "
                              "on is read")
                   .arg(MaxLineLength));
        // Tells diagnoseDevice that the stop has its explanation; without it the header would be
        // reported as out of memory as well.
        m_stopped = true;
        return;
    }
    // Comes before the line is passed on, so it sees m_dropped as the earlier lines left it.
    checkEncoding(line);
    // To be called once for each line and in order, since inComment carries its state on to the
    // next line.
    m_lineInComment = inComment(*line.text);
    // Whether the header defines the words of the reserved values, which a
    // fix may then write.
    if (!m_lineInComment && line.text->contains(QLatin1String("OX_ERR_"))) {
        const Define define = matchDefine(*line.text);
        if (define.symbol == successWord() || define.symbol == failWord())
            m_definedSymbols.insert(define.symbol.toString());
    }
    // A define that ends its block is not told here: failed() adds the words about the comment to
    // its own message.
    if (line.kind == OxErrHeaderLine::Filed || line.kind == OxErrHeaderLine::NotFiled)
        commentDefine(line);
    if (line.block == OxErrHeaderLine::FileLevel)
        fileLevelLine(line);
    else
        blockLine(line);
}

void HeaderLinter::commentDefine(const OxErrHeaderLine& line)
{
    if (!m_lineInComment)
        return;
    report(line.number, Finding::CommentDefine,
           QStringLiteral("define of %1 inside a C comment is filed all the same, though a C "
                          "compiler never sees it: %2")
               .arg(line.symbol.toString(), quotedLine(*line.text)))
        .start = line.symbol.position();
}

// A sub-module or error define without its name or text line; an empty one
// is told as empty.
QString HeaderLinter::missingTextMessage(const OxErrHeaderLine& line) const
{
    const bool subModule = line.failure == OxErrHeaderLine::MissingName;
    const QString symbol = line.symbol.toString();
    // For a define that lacks its text, a line still pending is an empty one, since a text in it
    // would have been taken. The message then points at that line instead of asking for a new one.
    if (m_pending.line > 0)
        return QStringLiteral("%1 %2 has an empty '%3' line before it (line %4)")
            .arg(subModule ? QStringLiteral("sub-module") : QStringLiteral("error"), symbol,
                 subModule ? nameMarker() : textMarker())
            .arg(m_pending.line);
    return subModule ? QStringLiteral("sub-module %1 has no '//**Name:' line before it").arg(symbol)
                     : QStringLiteral("error %1 has no '//**Text:' line before it").arg(symbol);
}

QString HeaderLinter::missingTextAdvice(const OxErrHeaderLine& line) const
{
    const bool subModule = line.failure == OxErrHeaderLine::MissingName;
    // Makes the same distinction as missingTextMessage, so that the advice fits the message: fill
    // in the empty line, or add one.
    if (m_pending.line > 0)
        return QStringLiteral("write the %1 after the colon")
            .arg(subModule ? QStringLiteral("sub-module's name") : QStringLiteral("error's text"));
    return subModule ? QStringLiteral("put a '//**Name:' line with the sub-module's name before it")
                     : QStringLiteral("put a '//**Text:' line with the error's text before it");
}

void HeaderLinter::fileLevelLine(const OxErrHeaderLine& line)
{
    switch (line.kind) {
    case OxErrHeaderLine::Marker:
        // marker() may start dropping another block, and there is one m_dropped for both, so the
        // earlier run has to be closed first.
        finishDropped();
        marker(line);
        return;
    case OxErrHeaderLine::InactiveMarker:
        // No finishDropped here: whether such a marker ends the dropped block or belongs to it
        // depends on its keyword, which inactiveMarker looks at.
        inactiveMarker(line);
        return;
    default:
        break;
    }
    // Lines after a broken block belong to it, though the parser sees them at file level.
    // Returning here keeps their defines out of the stray ones.
    if (m_dropped.startLine > 0) {
        extendDropped(*line.text);
        return;
    }
    // Whether such a define is an error code shows at the end, where C's
    // value of it is known.
    if (!m_lineInComment && !matchDefine(*line.text).symbol.isEmpty())
        m_fileLevelDefines << line.number;
}

void HeaderLinter::marker(const OxErrHeaderLine& line)
{
    const QString keyword = line.keyword.toString();
    // Set before it is known whether the block opens. A block under an unknown sub-module counts
    // too, so finish does not call its defines stray on top of the finding made here.
    if (line.keyword == beginSubModules() || line.keyword == beginGlobalErrorCodes() ||
        line.keyword == beginErrorCodes())
        m_sawBlock = true;
    if (line.keyword == beginSubModules()) {
        // Stays set until the block's end marker or a line that breaks the block; what is left at
        // the end of the file is reported by finish.
        m_openBlockLine = line.number;
        return;
    }
    if (line.keyword == beginGlobalErrorCodes()) {
        globalBlock(line.number);
        m_openBlockLine = line.number;
        return;
    }
    if (line.keyword == beginErrorCodes()) {
        if (line.failure == OxErrHeaderLine::UnknownSubModule) {
            QString text = QStringLiteral("'%1' names no sub-module filed before it")
                               .arg(line.text->section(QLatin1Char(':'), 0, 0) + QLatin1Char(':') +
                                    line.value.toString());
            // Blanks are part of the value, so " FOO" is another symbol than "FOO". The message
            // quotes the value with them and adds this hint.
            if (line.value.trimmed() != line.value)
                text += QStringLiteral(" (mind the blanks around the symbol)");
            dropLines(line.number, Finding::UnknownSubModule,
                      text + QStringLiteral(": its block is not read"));
            // The parser gives the lines that follow as file-level ones. These fields keep what
            // block they were meant for; checkEncoding, for one, knows their text lines by
            // textMarker.
            m_dropped.asBlock = true;
            m_dropped.block = OxErrHeaderLine::ErrorCodeBlock;
            m_dropped.textMarker = textMarker();
        } else {
            m_openBlockLine = line.number;
        }
        return;
    }

    // ModuleCode, ModuleName, TextFile, TextContext: the last one counts.
    const auto earlier = m_keyLines.constFind(keyword);
    if (earlier != m_keyLines.constEnd())
        report(line.number, Finding::RepeatedKey,
               QStringLiteral("'//**%1' is given again; its value replaces the one at line %2")
                   .arg(keyword)
                   .arg(*earlier));
    m_keyLines.insert(keyword, line.number);
    if (line.keyword != moduleCodeKey())
        return;
    // Overwritten by each further module code, so finish points at the last one, the one that
    // counts.
    m_moduleCodeLine = line.number;
    m_moduleCode = line.code;
    if (line.failure == OxErrHeaderLine::BadModuleCode) {
        report(line.number, Finding::ModuleCode,
               QStringLiteral("module code '%1' does not convert to a number; nothing after this "
                              "line is read")
                   .arg(line.value.toString()))
            .start = line.value.position();
        m_stopped = true;
        return;
    }
    // Masking leaves a proper code as it is. It leaves 0 as it is too; that one is told by finish,
    // when the parser has no valid module.
    if (line.code == OxErrCode::moduleCode(line.code))
        return;
    const quint32 inField = OxErrCode::moduleCode(line.code);
    if (inField == 0) {
        // Nothing of it is in the field: what was meant cannot be known.
        report(line.number, Finding::ModuleCode,
               QStringLiteral("module code %1 has no bit in the module field %2, so it gives no "
                              "valid module; module codes are multiples of 0x00100000")
                   .arg(hexCode(line.code), hexCode(OxErrCode::ModuleMask)))
            .start = line.value.position();
        return;
    }
    // Part of the code is in the field, so there is a value to propose: the code with the bits
    // outside the field cleared.
    Diagnostic& found = report(
        line.number, Finding::ModuleCode,
        QStringLiteral("module code %1 has bits outside the module field %2: its file "
                       "would be named %3, but the database seeks %4")
            .arg(hexCode(line.code), hexCode(OxErrCode::ModuleMask),
                 OxErrCompiledFormat::fileName(line.code), OxErrCompiledFormat::fileName(inField)));
    found.start = line.value.position();
    // The fix covers the value alone, at its offset in the trimmed line, and leaves the keyword
    // and the colon as written.
    found.fix.action = Fix::Replace;
    found.fix.start = line.value.position();
    found.fix.length = line.value.size();
    found.fix.replacement = OxErrCompiledFormat::fileBaseName(inField);
    found.fix.advice = QStringLiteral("write '//**ModuleCode:%1'").arg(found.fix.replacement);
}

// A marker line at file level that the parser passes over.
void HeaderLinter::inactiveMarker(const OxErrHeaderLine& line)
{
    const QString keyword = line.keyword.toString();
    const bool looksLikeBegin = keyword.startsWith(QLatin1String("ErrBegin"), Qt::CaseInsensitive);
    const bool looksLikeEnd = keyword.startsWith(QLatin1String("ErrEnd"), Qt::CaseInsensitive);
    // While a block is being dropped, something like an end marker closes it, something like a
    // begin marker closes it and is then judged for itself, and other markers are part of it
    // without a finding here.
    if (m_dropped.startLine > 0) {
        if (looksLikeEnd) {
            // Passes the line of the end marker, which the calls made for other reasons leave out.
            finishDropped(line.number);
            return;
        }
        if (!looksLikeBegin) {
            extendDropped(*line.text);
            return;
        }
        finishDropped();
    }
    if (keyword.isEmpty()) {
        // "//**" followed by no letter is decoration ("//*****"), unless a
        // keyword follows after blanks.
        const QString rest = line.text->mid(markerPrefix().size()).trimmed();
        int letters = 0;
        while (letters < rest.size() && rest.at(letters).isLetter())
            ++letters;
        const QString word = rest.left(letters);
        const QString near = word.isEmpty() ? QString() : nearKeyword(word);
        if (!near.isNull()) {
            Diagnostic& found =
                report(line.number, Finding::Marker,
                       QStringLiteral("a blank after '//**' makes this line no marker"));
            found.start = 0;
            if (word == near) {
                found.fix.action = Fix::Replace;
                found.fix.length = line.text->size();
                found.fix.replacement = markerPrefix() + rest;
                found.fix.advice = QStringLiteral("write '%1'").arg(found.fix.replacement);
            } else {
                found.fix.advice = QStringLiteral("write '//**%1'").arg(near);
            }
        }
        return;
    }

    // Special cases come first: isKeyword has one general sentence for the keywords left over, and
    // a keyword it does not know is described last.
    QString text;
    if (keyword == endSubModulesKey() || keyword == endErrorCodesKey())
        text = QStringLiteral("end marker '//**%1' outside a block has no effect").arg(keyword);
    else if (keyword == nameKey())
        text = QStringLiteral("name line outside a sub-module block has no effect");
    else if (keyword == textKey())
        text = QStringLiteral("text line outside an error-code block has no effect");
    else if (keyword == beginErrorCodes())
        text = QStringLiteral("'//**ErrBeginErrorCodes' without a colon opens no block");
    else if (isValueKey(line.keyword))
        text =
            QStringLiteral("'//**%1' without a colon after the keyword has no effect").arg(keyword);
    else if (isKeyword(keyword))
        text = QStringLiteral("marker '//**%1' has no effect here").arg(keyword);
    else
        text = describeUnknownKeyword(keyword);

    // A line meant to open a block opened none, so what follows is gathered as dropped. Other
    // markers without effect concern their own line alone.
    if (looksLikeBegin)
        dropLines(line.number, Finding::Marker, text).start = 0;
    else
        report(line.number, Finding::Marker, text).start = 0;
}

void HeaderLinter::blockLine(const OxErrHeaderLine& line)
{
    switch (line.kind) {
    case OxErrHeaderLine::BlockEnd:
        // The text has to be claimed or reported before the block closes; otherwise it would wait
        // on and be taken for that of a define in a later block.
        takePending(QStringLiteral("before the end of its block"));
        m_openBlockLine = 0;
        return;
    case OxErrHeaderLine::PendingText:
        pendingText(line.number, line.block, line.pendingText.toString());
        return;
    case OxErrHeaderLine::Filed:
        checkValue(line);
        filed(line);
        // Cleared after filed(), which still reads the text as the name of a sub-module.
        // notFiled() and failed() deal with the pending text themselves.
        m_pending = Pending();
        return;
    case OxErrHeaderLine::NotFiled:
        checkValue(line);
        notFiled(line);
        return;
    case OxErrHeaderLine::Failed:
        checkValueWord(line);
        failed(line);
        return;
    default:
        return;
    }
}

void HeaderLinter::pendingText(int line, OxErrHeaderLine::Block block, const QString& text)
{
    takePending(QStringLiteral("before the %1 at line %2 replaces it")
                    .arg(block == OxErrHeaderLine::SubModuleBlock ? QStringLiteral("name")
                                                                  : QStringLiteral("text"))
                    .arg(line));
    // The line number marks that something is pending, not the text, so an empty text line is
    // remembered as well and missingTextMessage can point at it.
    m_pending = Pending{line, text};
}

void HeaderLinter::notFiled(const OxErrHeaderLine& line)
{
    // C sees the define even though the catalogue does not take it, so a second define of the
    // symbol is still reported.
    defineSymbol(line.symbol.toString(), line.number);
    // Whoever writes one of the reserved words has said that the value is meant. There is no
    // finding on the value then, just one on a text left waiting.
    if (line.valueWord == successWord() || line.valueWord == failWord()) {
        takePending(QStringLiteral("since %1 at line %2 files nothing")
                        .arg(line.symbol.toString())
                        .arg(line.number));
        return;
    }
    // One finding: the value and the text it leaves untaken.
    QString text = QStringLiteral("error value %1 of %2 files nothing: 0 and 0xFFFFFFFF "
                                  "are never filed as errors")
                       .arg(hexCode(line.code), line.symbol.toString());
    if (m_pending.line > 0)
        text += QStringLiteral(", and its text '%1' at line %2 is taken by no define")
                    .arg(m_pending.text)
                    .arg(m_pending.line);
    // The index that the next report will get. settleZeroValues returns to the finding by it, so
    // entries must not be removed or reordered in between.
    m_zeroValues << m_diagnostics.size();
    Diagnostic& found = report(line.number, Finding::ZeroValue, text);
    found.start = line.valueWord.position();
    // Prepares the fix without setting its action: whether the word may be written depends on
    // defines that can still follow.
    found.fix.start = line.valueWord.position();
    found.fix.length = line.valueWord.size();
    found.fix.replacement = line.code == 0 ? successWord() : failWord();
    m_pending = Pending();
}

void HeaderLinter::filed(const OxErrHeaderLine& line)
{
    const QString symbol = line.symbol.toString();
    const quint32 value = line.code;
    defineSymbol(symbol, line.number);
    // What the parser filed, not what a mended block would file.
    const bool filedByTheParser = m_dropped.startLine == 0;
    // finish looks for stray defines only where this count is still 0 and no begin marker was
    // seen.
    if (filedByTheParser)
        ++m_filedLines;
    if (line.block == OxErrHeaderLine::SubModuleBlock) {
        if (value != OxErrCode::subModuleKey(value))
            report(line.number, Finding::FieldBits,
                   QStringLiteral("sub-module value %1 of %2 has bits outside the "
                                  "sub-module field %3")
                       .arg(hexCode(value), symbol, hexCode(OxErrCode::SubModuleMask)))
                .start = line.valueWord.position();
        // Looked up before the insert below, because the message needs the old symbol, its line
        // and the number of errors under it.
        const auto earlier = m_subModules.constFind(value);
        if (earlier != m_subModules.constEnd())
            report(line.number, Finding::Redefined,
                   QStringLiteral("sub-module value %1 of %2 replaces %3 filed at line %4%5")
                       .arg(hexCode(value), symbol, earlier->filed.symbol)
                       .arg(earlier->filed.line)
                       .arg(errorCount(earlier->errors.size())));
        // Replaces the whole entry. The new sub-module starts with no errors, which is why the
        // message counts those of the old one.
        m_subModules.insert(value, SubModule{Filed{symbol, line.number}, m_pending.text, {}});
        return;
    }
    // Errors are kept for each sub-module, so the same value under two sub-modules is no clash. A
    // key not entered yet gets an empty entry here.
    SubModule& subModule = m_subModules[line.subModuleKey];
    const auto earlier = subModule.errors.constFind(value);
    if (earlier != subModule.errors.constEnd())
        report(line.number, Finding::Redefined,
               QStringLiteral("error value %1 of %2 replaces %3 filed at line %4 "
                              "in sub-module %5 (%6)")
                   .arg(hexCode(value), symbol, earlier->symbol)
                   .arg(earlier->line)
                   .arg(hexCode(line.subModuleKey), subModule.filed.symbol));
    // The later define takes the place of the earlier, so a third one with the same value is told
    // to replace the second.
    subModule.errors.insert(value, Filed{symbol, line.number});
    // Collected with its sub-module and line, since finish has the error values checked after the
    // last line is read.
    m_errorValues.append(ErrorValue{value, line.subModuleKey, line.number});
}

void HeaderLinter::failed(const OxErrHeaderLine& line)
{
    // The switch gathers message, kind, place, cause and fix without touching m_dropped or the
    // list of findings. The single finding is made after it, the same way for each sort of
    // failure.
    QString text;
    Finding kind = Finding::MissingText;
    std::optional<QString> mendedText;
    std::optional<quint32> mendedCode;
    int start = 0;
    QString cause;
    Fix fix;
    switch (line.failure) {
    case OxErrHeaderLine::MissingName:
    case OxErrHeaderLine::MissingText:
        kind = line.failure == OxErrHeaderLine::MissingName ? Finding::MissingName
                                                            : Finding::MissingText;
        text = missingTextMessage(line);
        start = line.symbol.position();
        fix.advice = missingTextAdvice(line);
        break;
    default:
        // A marker inside a block that is neither its end nor its text line breaks the block like
        // any other wrong line, so the message names the end marker that was expected.
        if (line.text->startsWith(markerPrefix())) {
            const InvalidLine invalid = classifyInvalidMarker(*line.text, line.block);
            mendedText = invalid.mendedText;
            kind = invalid.kind;
            text = QStringLiteral("marker %1 is no valid define and does not end the block (its "
                                  "end marker is '%2')")
                       .arg(quotedLine(*line.text), blockEndMarker(line.block));
            cause = invalid.cause;
            fix = invalid.fix;
            break;
        }
        // The two flags differ: m_lineInComment is the state at the line's '#', or at its start
        // without one, and m_inComment the state after the whole line.
        const InvalidLine invalid = classifyInvalidLine(*line.text, m_lineInComment, m_inComment,
                                                        meaningOfDefine(*line.text, line.number));
        mendedCode = invalid.mendedCode;
        kind = invalid.kind;
        start = invalid.start;
        cause = invalid.cause;
        fix = invalid.fix;
        text = QStringLiteral("line is no valid define (%1): %2")
                   .arg(invalid.what, quotedLine(*line.text));
        break;
    }
    // The parser reads a define in a C comment as any other.
    if (m_lineInComment && line.failure != OxErrHeaderLine::BadValue)
        text += QStringLiteral(" (the define is inside a C comment, which the block reads all "
                               "the same)");
    // A copy, because the lines below may clear or replace m_pending before the text's line is
    // needed for a moved alias.
    const Pending pending = m_pending;
    // The block is over. Left set, this would make finish report a missing end marker on top of
    // the finding made here.
    m_openBlockLine = 0;
    Diagnostic& found =
        dropLines(line.number, kind, text + QStringLiteral(": the block ends here"));
    // The finding is completed before more can be reported, since the reference points into the
    // growing list.
    found.start = start;
    found.fix = fix;
    if (!cause.isEmpty()) {
        // HeaderDiagnosis::report groups by line and cause together. The line that broke the block
        // serves as the group's line, so a like fault in another block starts a group of its own.
        found.groupLine = line.number;
        found.cause = cause;
    }
    // Describes the block that broke off, as its remaining lines arrive at file level and no
    // longer carry it.
    m_dropped.asBlock = true;
    m_dropped.block = line.block;
    m_dropped.subModuleKey = line.subModuleKey;
    m_dropped.files = true;
    m_dropped.textMarker =
        line.block == OxErrHeaderLine::SubModuleBlock ? nameMarker() : textMarker();
    // A failed define takes its text along, and mended files what C gives
    // it; a failed other line leaves the text, or gives the one it would
    // give mended.
    const Define define = matchDefine(*line.text);
    if (mendedCode)
        droppedDefine(*line.text, define, *mendedCode, true);
    else if (!define.symbol.isEmpty())
        m_pending = Pending();
    // Comes after the clearing above: a marker mended to a text line puts its own text in place
    // and waits for the next define.
    if (mendedText)
        m_pending = Pending{line.number, *mendedText};
    // The fix moves this define after another line. A text line waiting before it would have to go
    // along, so its number is kept with the finding.
    if (fix.action == Fix::MoveAfter) {
        m_dropped.moves << m_dropped.finding;
        if (pending.line > 0) {
            m_dropped.unsettledAlias = m_dropped.finding;
            m_dropped.aliasTextLine = pending.line;
        }
    }
}

void HeaderLinter::globalBlock(int line)
{
    const QString globalName = globalSubModuleName();
    const QString globalSymbol = globalSubModuleSymbol();
    const auto earlier = m_subModules.constFind(OxErrCode::GlobalSubModuleKey);
    // A written header lists the global sub-module in its sub-module block
    // too; the global block then replaces it by its equal.
    if (earlier != m_subModules.constEnd()) {
        // An entry made by a global block carries that block's line, which tells it from a
        // sub-module that a define filed under the same key.
        const bool fromGlobalBlock =
            m_globalBlockLine > 0 && earlier->filed.line == m_globalBlockLine;
        // Symbol and name must match and no error may be filed under the entry yet; then the
        // replacement loses nothing and is not worth a finding.
        const bool isItsEqual = earlier->filed.symbol == globalSymbol &&
                                earlier->name == globalName && earlier->errors.isEmpty();
        if (fromGlobalBlock)
            report(line, Finding::Redefined,
                   QStringLiteral("second global error-code block replaces the one at line %1%2")
                       .arg(m_globalBlockLine)
                       .arg(errorCount(earlier->errors.size())));
        else if (!isItsEqual)
            report(line, Finding::Redefined,
                   QStringLiteral("global error-code block replaces sub-module %1 filed under 0 "
                                  "at line %2%3")
                       .arg(earlier->filed.symbol)
                       .arg(earlier->filed.line)
                       .arg(errorCount(earlier->errors.size())));
    }
    m_globalBlockLine = line;
    // Done whether or not something was reported: the errors that follow belong to the new entry,
    // which starts empty.
    m_subModules.insert(OxErrCode::GlobalSubModuleKey,
                        SubModule{Filed{globalSymbol, line}, globalName, {}});
}

void HeaderLinter::takePending(const QString& why)
{
    if (m_pending.line == 0)
        return;
    report(m_pending.line, Finding::UnusedText,
           QStringLiteral("'%1' is taken by no define %2").arg(m_pending.text, why));
    m_pending = Pending();
}

// Follows C comments across lines: whether the line's '#' (or, without one,
// its start) stands inside a C comment.
bool HeaderLinter::inComment(const QString& text)
{
    bool inside = m_inComment;
    bool result = m_inComment;
    bool seenHash = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const QChar next = i + 1 < text.size() ? text.at(i + 1) : QChar();
        // The first '#' decides, being the one that can begin the directive; a later one, in a
        // value or a macro's body, leaves the answer alone.
        if (c == QLatin1Char('#') && !seenHash) {
            seenHash = true;
            result = inside;
        }
        if (inside && c == QLatin1Char('*') && next == QLatin1Char('/')) {
            inside = false;
            ++i;
        } else if (!inside && c == QLatin1Char('/') && next == QLatin1Char('*')) {
            inside = true;
            ++i;
        } else if (!inside && c == QLatin1Char('/') && next == QLatin1Char('/')) {
            break;
        }
    }
    m_inComment = inside;
    return result;
}

void HeaderLinter::checkEncoding(const OxErrHeaderLine& line)
{
    // A define that ends its block, or a define or text that the block
    // drops, files once mended: told as a filed one is, before a fix shows it.
    const bool dropped = line.block == OxErrHeaderLine::FileLevel && m_dropped.asBlock;
    // The line that breaks a block has to be named by its kind: m_dropped is set up for it later,
    // when the line is passed on.
    const bool mendedDefine = (line.kind == OxErrHeaderLine::Failed || dropped) &&
                              !matchDefine(*line.text).symbol.isEmpty();
    const bool mendedText = dropped && line.text->startsWith(m_dropped.textMarker);
    // Decides between the two kinds of finding: text that ends up in the catalogue, now or once
    // the block is mended, and text that matters to readers of the header alone.
    const bool intoCatalogue = (line.kind == OxErrHeaderLine::Marker && !line.value.isNull()) ||
                               line.kind == OxErrHeaderLine::PendingText ||
                               line.kind == OxErrHeaderLine::Filed || mendedDefine || mendedText;
    const QString meant = utf8ReadInLocaleEncoding(*line.text);
    if (!meant.isNull()) {
        const QString text =
            QStringLiteral("the line is UTF-8, but a header without a byte-order mark is read in "
                           "the locale's encoding (%1) here, which reads \"%2\" as \"%3\"%4; "
                           "save the header as UTF-8 with a byte-order mark, or write it in ASCII")
                .arg(localeEncodingName(), meant, *line.text,
                     intoCatalogue ? QStringLiteral(", and the catalogue would hold that")
                                   : QString());
        // Marks the first character beyond ASCII in the text as it was read, not as it was meant,
        // since start has to fit the line the parser saw.
        const auto firstNonAscii = std::find_if(line.text->begin(), line.text->end(),
                                                [](QChar c) { return c.unicode() > 0x7F; });
        report(line.number, intoCatalogue ? Finding::Encoding : Finding::EncodingComment, text)
            .start = int(firstNonAscii - line.text->begin());
        // One encoding finding for a line: replacement characters are not looked for once the
        // wrong encoding is told.
        return;
    }
    if (!line.text->contains(QChar::ReplacementCharacter))
        return;
    const QString text = QStringLiteral("the line holds bytes that are no valid UTF-8 (they read "
                                        "as U+FFFD%1); save the header as UTF-8")
                             .arg(intoCatalogue ? QStringLiteral(", and the catalogue would "
                                                                 "hold them so")
                                                : QString());
    report(line.number, intoCatalogue ? Finding::Encoding : Finding::EncodingComment, text).start =
        line.text->indexOf(QChar::ReplacementCharacter);
}

void HeaderLinter::defineSymbol(const QString& symbol, int line)
{
    const auto earlier = m_symbols.constFind(symbol);
    if (earlier != m_symbols.constEnd()) {
        report(line, Finding::Redefined,
               QStringLiteral("symbol %1 is defined again; it was first defined at line %2")
                   .arg(symbol)
                   .arg(*earlier));
        // Keeps the first line, so a third define is also told about the first. m_keyLines does
        // the opposite and names the latest.
        return;
    }
    m_symbols.insert(symbol, line);
}

// The word of a zero value is written only where the header defines it:
// elsewhere the fixed header would no longer compile.
void HeaderLinter::settleZeroValues()
{
    // Runs from finish, when m_definedSymbols is complete: the word may be defined below the value
    // that wants it.
    for (int index : qAsConst(m_zeroValues)) {
        Fix& fix = m_diagnostics[index].fix;
        if (m_definedSymbols.contains(fix.replacement)) {
            fix.action = Fix::Replace;
            fix.advice = QStringLiteral("write %1 to say that it is meant").arg(fix.replacement);
        } else {
            // The action stays as notFiled left it, so this finding carries advice and no
            // replacement to write.
            fix.advice = QStringLiteral("move the define after the block's end marker, or define "
                                        "%1 and write it to say that the value is meant")
                             .arg(fix.replacement);
        }
    }
}

void HeaderLinter::finish(bool parsed, bool valid)
{
    // A dropped block that no marker closed reaches the end of the file and is closed here, before
    // the findings on the header as a whole.
    finishDropped();
    settleZeroValues();
    // Still set when the parser ran to the end inside a block. The finding goes to the begin
    // marker, as the end has no line to point at.
    if (m_openBlockLine > 0) {
        takePending(QStringLiteral("before the end of the file"));
        report(m_openBlockLine, Finding::OpenBlock,
               QStringLiteral("block has no end marker; it runs to the end of the file"));
    }
    checkErrorValues();
    if (parsed && !m_sawMarker) {
        // Told the same way by every command that reads headers.
        report(0, Finding::Unannotated,
               QStringLiteral("the file has no '//**' marker line, so it is no annotated header: "
                              "give it a '//**ModuleCode:' line and put its error codes between "
                              "'//**ErrBeginGlobalErrorCodes' and '//**ErrEndErrorCodes'"));
        // This one finding covers the header: a missing module code and defines outside blocks
        // would follow from the same cause.
        return;
    }
    // Asked after a complete parse alone, since a parse that stopped has its own finding. With a
    // module code line the fault lies in its value, without one in its absence.
    if (parsed && !valid) {
        if (m_moduleCodeLine > 0)
            report(m_moduleCodeLine, Finding::ModuleCode,
                   QStringLiteral("module code 0 gives no valid module"));
        else
            report(0, Finding::ModuleCode,
                   QStringLiteral("no module code (the header has no '//**ModuleCode:' marker)"));
    }
    // Defines outside blocks are the rule beside blocks (facilities, masks);
    // they are a fault only where there is no block at all.
    int strayDefines = 0;
    int firstStrayDefine = 0;
    int lastStrayDefine = 0;
    // Each condition rules out a header where defines outside blocks are in order: one not read to
    // its end, one with a filed define, and one with a begin marker.
    if (parsed && m_filedLines == 0 && !m_sawBlock) {
        for (int line : qAsConst(m_fileLevelDefines)) {
            const CMeaning meaning = cModel().defineAt(line);
            // Defines whose value in C is not known or not active do not count, so the range below
            // runs from the first to the last that does.
            if (!meaning.known || !meaning.active)
                continue;
            if (strayDefines++ == 0)
                firstStrayDefine = line;
            lastStrayDefine = line;
        }
    }
    if (strayDefines > 0) {
        const QString defines = strayDefines == 1
                                    ? QStringLiteral("the define of line %1").arg(firstStrayDefine)
                                    : QStringLiteral("the %1 defines of lines %2-%3")
                                          .arg(strayDefines)
                                          .arg(firstStrayDefine)
                                          .arg(lastStrayDefine);
        report(firstStrayDefine, Finding::StrayDefines,
               QStringLiteral("no block takes %1, so the catalogue holds no error: put them "
                              "between '//**ErrBeginGlobalErrorCodes' and '//**ErrEndErrorCodes'")
                   .arg(defines));
    }
}

Diagnostic& HeaderLinter::report(int line, Finding kind, const QString& text)
{
    // Hands back the new entry so that the caller can add its start, cause or fix. The reference
    // is to be used before the next report, which may move the entries of the list.
    m_diagnostics.append(finding(kind, line, text));
    return m_diagnostics.last();
}

} // namespace OxErrTool
