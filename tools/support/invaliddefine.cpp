/*
 * Tells why a block cannot take a line, and how the line could be mended. classifyInvalidLine
 * tries its cases in a fixed order and returns at the first that fits, so each case relies on the
 * earlier ones having let the line pass. Cases about a value go through valueInvalid, which asks
 * cValueFix for a replacement; the others give advice, a rewrite or a move. Lines that begin with
 * the marker prefix go to classifyInvalidMarker instead. Nothing is kept between calls: the
 * pending text and the dropped lines are HeaderLinter's to track.
 */
#include "invaliddefine.h"

#include "cvaluefix.h"
#include "hexcode.h"

#include "header/oxerrheaderformat.h"

#include <algorithm>

using namespace OxErrHeaderFormat;

namespace OxErrTool {
namespace {

// A comment line in the // form, where the whole line is a C comment or
// one line of it: inComment whether it began before the line, continues
// whether it goes on after it.
bool commentLine(const QString& text, bool inComment, bool continues, QString& written)
{
    QString body = text;
    if (!inComment) {
        if (!body.startsWith(QLatin1String("/*")))
            return false;
        body = body.mid(2);
    }
    if (!continues) {
        const int close = body.indexOf(QLatin1String("*/"));
        if (close < 0 || close != body.size() - 2)
            return false;
        body.chop(2);
    } else if (body.contains(QLatin1String("*/"))) {
        return false;
    }
    body = body.trimmed();
    // Inside a longer comment a leading asterisk is decoration: "* text" becomes "// text", and a
    // lone "*" becomes "//".
    if (inComment && body.startsWith(QLatin1Char('*')))
        body = body.mid(1).trimmed();
    written = body.isEmpty() ? QStringLiteral("//") : QStringLiteral("// ") + body;
    return true;
}

// The span runs from the end of the name, so it covers the whole value and not just its first
// word. mendedCode is set only when the fix replaces the value; droppedBlockLine then files the
// define under that code, and otherwise discards the text waiting for it.
InvalidLine valueInvalid(Finding kind, const QString& what, const QString& cause,
                         const QString& text, const Define& define, const CMeaning& meaning)
{
    InvalidLine result(kind, what, cause);
    const ValueSpan span = valueSpan(text, define.symbol.position() + define.symbol.size());
    // The value's first character, also where C gives it none.
    result.start = span.length > 0 ? span.start : -1;
    result.fix = cValueFix(define.symbol.toString(), meaning, span);
    if (result.fix.action == Fix::Replace)
        result.mendedCode = quint32(meaning.value.toUnsigned());
    return result;
}

} // namespace

InvalidLine classifyInvalidLine(const QString& text, bool inComment, bool continues,
                                const CMeaning& meaning)
{
    // Tested before matchDefine, so a #define inside a comment is told as a comment and not by its
    // value.
    if (inComment || text.startsWith(QLatin1String("/*")) || text.startsWith(QLatin1Char('*'))) {
        InvalidLine result{Finding::CComment, QStringLiteral("a C comment"),
                           QStringLiteral("lines in this block are C comments"), 0};
        QString written;
        // A comment that commentLine refuses is still reported, but without a fix.
        if (commentLine(text, inComment, continues, written)) {
            result.fix.action = Fix::Replace;
            result.fix.length = text.size();
            result.fix.replacement = written;
            result.fix.advice = QStringLiteral("use // for this comment");
        }
        return result;
    }
    const Define define = matchDefine(text);
    // What no fix can know: the advice says what the author does.
    const auto unfixable = [](Finding kind, const QString& what, const QString& cause, int start,
                              const QString& advice) {
        InvalidLine result{kind, what, cause, start};
        result.fix.advice = advice;
        return result;
    };
    // Null means the line is no #define at all; empty but not null means a #define without a name.
    // A null reference is empty too, so this test must come first.
    if (define.symbol.isNull()) {
        if (text.startsWith(QLatin1Char('#')))
            return unfixable(Finding::Preprocessor, QStringLiteral("a preprocessor line"),
                             QStringLiteral("lines in this block are preprocessor lines"), 0,
                             QStringLiteral("end the block before this line and begin another "
                                            "after it, or move the line out of the block"));
        return unfixable(Finding::NotDefine, QStringLiteral("no #define"),
                         QStringLiteral("lines in this block are no defines"), 0,
                         QStringLiteral("move this line out of the block"));
    }
    if (define.symbol.isEmpty())
        return unfixable(Finding::EmptyDefine, QStringLiteral("a #define without a name"),
                         QStringLiteral("defines in this block have no name or no value"), -1,
                         QStringLiteral("give the define a name"));
    // Blanks are not skipped here, as C does not skip them either: "A(x)" is a function-like
    // macro, while "A (x)" defines A with a parenthesised value and is handled further down.
    const int afterSymbol = define.symbol.position() + define.symbol.size();
    // A parenthesis right after the name makes a function-like macro.
    if (text.midRef(afterSymbol, 1) == QLatin1String("("))
        return unfixable(Finding::Preprocessor, QStringLiteral("a function-like macro"),
                         QStringLiteral("lines in this block are preprocessor lines"), 0,
                         QStringLiteral("move the macro out of the block"));
    const QStringRef rest = text.midRef(afterSymbol).trimmed();
    if (rest.isEmpty() || rest.startsWith(QLatin1String("//")) ||
        rest.startsWith(QLatin1String("/*")))
        return unfixable(Finding::EmptyDefine, QStringLiteral("a #define without a value"),
                         QStringLiteral("defines in this block have no name or no value"), -1,
                         QStringLiteral("give the define its value, or move it out of the block"));
    if (rest.startsWith(QLatin1Char('(')))
        return valueInvalid(Finding::Parenthesised, QStringLiteral("a parenthesised or cast value"),
                            QStringLiteral("defines in this block use a parenthesised or cast "
                                           "value"),
                            text, define, meaning);
    const QStringRef word = define.value;
    const QStringRef after = text.midRef(word.position() + word.size()).trimmed();
    // Must precede the alias test, since a macro's name starts like any identifier and "MAKE(1)"
    // would otherwise be told as an alias.
    if (!word.isEmpty() && after.startsWith(QLatin1Char('('))) {
        const QString macro = word.toString();
        return valueInvalid(
            Finding::MacroCall, QStringLiteral("a macro call '%1'").arg(macro),
            QStringLiteral("defines in this block use the macro call '%1'").arg(macro), text,
            define, meaning);
    }
    if (!word.isEmpty() && isIdentifierStart(word.at(0))) {
        InvalidLine result{Finding::Alias, QStringLiteral("an alias of another symbol"),
                           QStringLiteral("defines in this block are aliases of other symbols"),
                           word.position()};
        // The target line is not known yet: finishDropped fills it in once the end marker is
        // reached, or turns the fix into mere advice when there is none.
        result.fix.action = Fix::MoveAfter;
        result.fix.advice = QStringLiteral("move this alias after the block's end marker");
        return result;
    }
    // A number with a C suffix: 0x1L, 0x80000002UL.
    int digits = word.size();
    // For 0x80000002UL this stops at 10 of 12 characters. The shortened length also serves the
    // width test below, so a suffix does not hide a value that is too wide.
    while (digits > 0 && QStringLiteral("uUlL").contains(word.at(digits - 1)))
        --digits;
    bool converted = false;
    hexValue(word.left(digits), &converted);
    if (digits > 0 && digits < word.size() && converted) {
        const QString suffix = word.mid(digits).toString();
        return valueInvalid(
            Finding::Suffix, QStringLiteral("a C suffix '%1'").arg(suffix),
            QStringLiteral("defines in this block use the C suffix '%1'").arg(suffix), text, define,
            meaning);
    }
    // The conversion sets converted before the last operand reads it, so the order matters.
    if (!word.isEmpty() && word.left(digits).toULongLong(&converted, 16) > 0xFFFFFFFFu &&
        converted) {
        // Ten decimal digits are too many for hexadecimal, not for C.
        const bool decimal =
            std::all_of(word.begin(), word.begin() + digits, [](QChar c) { return c.isDigit(); });
        // 4294967295 read as hexadecimal is 0x4294967295, beyond 32 bits, but C reads it as
        // 0xFFFFFFFF, which fits. The x in 0x100000000 makes decimal false, so that word gets
        // advice only.
        if (meaning.known && decimal)
            return valueInvalid(Finding::TooWide,
                                QStringLiteral("a decimal value too wide to read as hexadecimal"),
                                QStringLiteral("defines in this block have decimal values too "
                                               "wide to read as hexadecimal"),
                                text, define, meaning);
        return unfixable(Finding::TooWide, QStringLiteral("a value beyond 32 bits"),
                         QStringLiteral("defines in this block have values beyond 32 bits"),
                         word.position(),
                         QStringLiteral("error codes have 32 bits: write a value of at most "
                                        "0xFFFFFFFF"));
    }
    // Takes whatever is left, including a word of so many digits that it overflows 64 bits: the
    // conversion then returns 0 and clears converted, so it is not told as too wide.
    return valueInvalid(Finding::NotHex, QStringLiteral("a value that is no hexadecimal number"),
                        QStringLiteral("defines in this block have values that are no "
                                       "hexadecimal numbers"),
                        text, define, meaning);
}

QLatin1String blockEndMarker(OxErrHeaderLine::Block block)
{
    return block == OxErrHeaderLine::SubModuleBlock ? endSubModulesMarker() : endErrorCodesMarker();
}

// Expects a text that starts with the marker prefix. A marker that fits neither case below is
// returned without fix or advice.
InvalidLine classifyInvalidMarker(const QString& text, OxErrHeaderLine::Block block)
{
    InvalidLine result{Finding::EndMarker, QStringLiteral("a marker"),
                       QStringLiteral("markers in this block do not end it"), 0};
    const QLatin1String end = blockEndMarker(block);
    const bool subModules = block == OxErrHeaderLine::SubModuleBlock;
    // The marker of the other kind of block: a slip of the pen.
    const QLatin1String other = subModules ? textMarker() : nameMarker();
    const QLatin1String own = subModules ? nameMarker() : textMarker();
    // Case is ignored and only the beginning compared, so a misspelt end marker and the other
    // block's end marker both become this block's own. The whole line is replaced, along with
    // anything after the marker.
    if (text.midRef(markerPrefix().size())
            .startsWith(QLatin1String("ErrEnd"), Qt::CaseInsensitive)) {
        result.fix.action = Fix::Replace;
        result.fix.length = text.size();
        result.fix.replacement = end;
        result.fix.advice = QStringLiteral("write '%1'").arg(end);
    } else if (text.startsWith(other)) {
        // The caller keeps this as the pending text, so the define that follows is not also
        // reported as lacking one.
        result.mendedText = text.mid(other.size()).trimmed();
        result.fix.action = Fix::Replace;
        // Only the marker is replaced; the text after it stays as written.
        result.fix.length = other.size();
        result.fix.replacement = own;
        result.fix.advice =
            QStringLiteral("%1 are %2 by '%3' lines: write '%4'")
                .arg(subModules ? QStringLiteral("sub-modules") : QStringLiteral("errors"),
                     subModules ? QStringLiteral("named") : QStringLiteral("described"), own,
                     own + text.midRef(other.size()));
    }
    return result;
}

} // namespace OxErrTool
