// The lines that a failed line drops from its block, read as the block would
// read them once that line is mended: each fault of the block is told in one
// check, and what a fix will show is told before it.

#include "headerlinter.h"

#include "invaliddefine.h"

#include "header/oxerrheaderformat.h"
#include "model/oxerrcodelayout.h"

using namespace OxErrHeaderFormat;

namespace OxErrTool {
namespace {

QString describeLines(int first, int last, int defines)
{
    if (first == 0)
        return QString();
    QString text =
        first == last
            ? QStringLiteral("; line %1 of its block is ignored").arg(first)
            : QStringLiteral("; lines %1-%2 of its block are ignored").arg(first).arg(last);
    if (defines == 1)
        text += QStringLiteral(" (1 define dropped)");
    else if (defines > 1)
        text += QStringLiteral(" (%1 defines dropped)").arg(defines);
    return text;
}

} // namespace

Diagnostic& HeaderLinter::dropLines(int line, Finding kind, const QString& text)
{
    finishDropped();
    m_dropped = Dropped();
    m_dropped.startLine = line;
    m_dropped.finding = m_diagnostics.size();
    return report(line, kind, text);
}

void HeaderLinter::extendDropped(const QString& text)
{
    if (m_dropped.firstLine == 0)
        m_dropped.firstLine = m_lastLine;
    m_dropped.lastLine = m_lastLine;
    const Define define = matchDefine(text);
    if (!define.symbol.isEmpty() && !m_lineInComment)
        ++m_dropped.defines;
    if (m_dropped.asBlock)
        droppedBlockLine(text);
}

// After a failure the rest of the block is read at file level; its lines are
// checked as the block would read them had the failure been mended, so that
// one round of corrections mends them all.
void HeaderLinter::droppedBlockLine(const QString& text)
{
    if (text.isEmpty() || (text.startsWith(commentPrefix()) && !text.startsWith(markerPrefix())))
        return;
    if (text.startsWith(m_dropped.textMarker)) {
        settleAlias(true);
        pendingText(m_lastLine, m_dropped.block,
                    text.midRef(m_dropped.textMarker.size()).trimmed().toString());
        return;
    }
    const Define define = matchDefine(text);
    if (!define.symbol.isEmpty()) {
        settleAlias(false);
        long code = 0;
        QString symbol;
        QString message;
        if (OxErrHeaderWalk::extractDefine(QString(), text, code, symbol, message)) {
            droppedDefine(text, define, OxErrCode::bits(code));
            return;
        }
    }
    const InvalidLine invalid = text.startsWith(markerPrefix())
                                    ? classifyInvalidMarker(text, m_dropped.block)
                                    : classifyInvalidLine(text, m_lineInComment, m_inComment,
                                                          meaningOfDefine(text, m_lastLine));
    const int index = m_diagnostics.size();
    Diagnostic& found = report(
        m_lastLine, invalid.kind,
        QStringLiteral("line is no valid define (%1): %2").arg(invalid.what, quotedLine(text)));
    found.start = invalid.start;
    found.groupLine = m_dropped.startLine;
    found.cause = invalid.cause;
    found.fix = invalid.fix;
    if (invalid.fix.action == Fix::MoveAfter) {
        m_dropped.moves << index;
        if (m_pending.line > 0 && !define.symbol.isEmpty()) {
            m_dropped.unsettledAlias = index;
            m_dropped.aliasTextLine = m_pending.line;
        }
    }
    countDroppedFailure(invalid.what);
    // A failed define takes its text along, and mended files what C gives
    // it; a text line in the other block's spelling gives its text.
    if (invalid.mendedCode)
        droppedDefine(text, define, *invalid.mendedCode, true);
    else if (!define.symbol.isEmpty())
        m_pending = Pending();
    if (invalid.mendedText)
        m_pending = Pending{m_lastLine, *invalid.mendedText};
}

// A define of the dropped lines that the block would take: told as the block
// would tell it.
void HeaderLinter::droppedDefine(const QString& text, const Define& define, quint32 code,
                                 bool mendedValue)
{
    OxErrHeaderLine line;
    line.number = m_lastLine;
    line.text = &text;
    line.block = m_dropped.block;
    line.subModuleKey = m_dropped.subModuleKey;
    line.symbol = define.symbol;
    line.valueWord = define.value;
    line.code = code;
    const bool subModuleBlock = line.block == OxErrHeaderLine::SubModuleBlock;
    const bool reserved = !subModuleBlock && OxErrCode::isReservedCode(code);
    if (!mendedValue) {
        checkValue(line);
        commentDefine(line);
    }
    if (!reserved && m_pending.text.isEmpty()) {
        line.failure = subModuleBlock ? OxErrHeaderLine::MissingName : OxErrHeaderLine::MissingText;
        Diagnostic& found =
            report(line.number, subModuleBlock ? Finding::MissingName : Finding::MissingText,
                   missingTextMessage(line));
        found.start = line.symbol.position();
        found.fix.advice = missingTextAdvice(line);
        found.groupLine = m_dropped.startLine;
        found.cause = subModuleBlock ? QStringLiteral("sub-modules in this block have no name")
                                     : QStringLiteral("errors in this block have no text");
        m_pending = Pending();
        // A mended line's own failure is counted already.
        if (!mendedValue)
            countDroppedFailure(subModuleBlock ? QStringLiteral("a sub-module without its name")
                                               : QStringLiteral("an error without its text"));
        return;
    }
    if (reserved) {
        notFiled(line);
        return;
    }
    if (m_dropped.files)
        filed(line);
    else
        defineSymbol(line.symbol.toString(), line.number);
    m_pending = Pending();
}

void HeaderLinter::countDroppedFailure(const QString& what)
{
    if (m_dropped.firstFailure == 0)
        m_dropped.firstFailure = m_lastLine;
    m_dropped.lastFailure = m_lastLine;
    for (QPair<QString, int>& failure : m_dropped.failures) {
        if (failure.first == what) {
            ++failure.second;
            return;
        }
    }
    m_dropped.failures << qMakePair(what, 1);
}

// The text before an alias is the alias's when a text follows it for the
// next define, or the block ends; it is the next define's when that define
// follows without a text of its own.
void HeaderLinter::settleAlias(bool textIsTheAliases)
{
    if (!m_dropped.unsettledAlias)
        return;
    if (textIsTheAliases)
        m_diagnostics[*m_dropped.unsettledAlias].fix.companion = m_dropped.aliasTextLine;
    m_dropped.unsettledAlias.reset();
}

void HeaderLinter::finishDropped(int endLine)
{
    if (m_dropped.startLine == 0)
        return;
    settleAlias(true);
    if (m_dropped.asBlock) {
        takePending(endLine > 0 ? QStringLiteral("before the end of its block")
                                : QStringLiteral("before its block ends"));
    }
    Diagnostic& found = m_diagnostics[m_dropped.finding];
    found.text += describeLines(m_dropped.firstLine, m_dropped.lastLine, m_dropped.defines);
    int failing = 0;
    QStringList failures;
    for (const QPair<QString, int>& failure : qAsConst(m_dropped.failures)) {
        failing += failure.second;
        failures << QStringLiteral("%1 (%2)").arg(failure.first).arg(failure.second);
    }
    if (failing > 0)
        found.text += QStringLiteral("; %1 more line%2 of the block fail%3 (%4): %5")
                          .arg(failing)
                          .arg(failing == 1 ? QString() : QStringLiteral("s"))
                          .arg(failing == 1 ? QStringLiteral("s") : QString())
                          .arg(m_dropped.firstFailure == m_dropped.lastFailure
                                   ? QStringLiteral("line %1").arg(m_dropped.firstFailure)
                                   : QStringLiteral("lines %1-%2")
                                         .arg(m_dropped.firstFailure)
                                         .arg(m_dropped.lastFailure))
                          .arg(failures.join(QStringLiteral(", ")));
    // An alias moves after the end marker; without one it cannot.
    for (int index : qAsConst(m_dropped.moves)) {
        Fix& fix = m_diagnostics[index].fix;
        if (endLine > 0) {
            fix.target = endLine;
        } else {
            fix = Fix();
            fix.advice = QStringLiteral("end the block with its end marker and move this alias "
                                        "after it");
        }
    }
    m_dropped = Dropped();
}

} // namespace OxErrTool
