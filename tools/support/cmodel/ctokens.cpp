/*
 * Turns the raw lines of a header into logical lines, and text into preprocessing tokens. Physical
 * lines are spliced at backslashes first, then comments become spaces, and the result keeps the
 * range of physical lines it came from. The tokenizer is a separate step that knows nothing of
 * comments, so header text has to pass through the logical lines before it. It also serves to
 * check text made by pasting, where the number of tokens returned decides the outcome.
 */
#include "ctokens.h"

namespace OxErrTool {
namespace {

// A physical line with those that a backslash at its end joins to it.
struct SplicedLine
{
    // Both numbers count from 1 and are inclusive; they are equal for a line that joins nothing.
    int firstLine = 0;
    int lastLine = 0;
    QString text;
};

// Backslash-newline goes first, before comments are seen: C splices "/\"
// and "*" on the next line into a comment's start.
QVector<SplicedLine> splicedLines(const QStringList& lines)
{
    QVector<SplicedLine> result;
    int i = 0;
    while (i < lines.size()) {
        SplicedLine spliced;
        spliced.firstLine = i + 1;
        spliced.text = lines.at(i);
        while (spliced.text.endsWith(QLatin1Char('\\')) && i + 1 < lines.size()) {
            spliced.text.chop(1);
            spliced.text += lines.at(++i);
        }
        // The last line's backslash has nothing to join.
        if (spliced.text.endsWith(QLatin1Char('\\')))
            spliced.text.chop(1);
        spliced.lastLine = i + 1;
        result.append(spliced);
        ++i;
    }
    return result;
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// gcc and MSVC both take "$" in identifiers.
bool isIdentifierStart(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || c == QLatin1Char('_') ||
           c == QLatin1Char('$');
}

bool isIdentifierPart(QChar c)
{
    return isIdentifierStart(c) || isDigit(c);
}

// Only these exact spellings merge with a quote that touches them: L"x" is one token, while FOO"x"
// is an identifier and then a string.
bool isLiteralPrefix(QStringRef prefix)
{
    return prefix == QLatin1String("L") || prefix == QLatin1String("u") ||
           prefix == QLatin1String("U") || prefix == QLatin1String("u8");
}

// The end of the quoted literal opening at from; an unterminated one runs to
// the end of the line, as gcc takes it.
int literalEnd(const QString& text, int from, bool& terminated)
{
    const QChar quote = text.at(from);
    int i = from + 1;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\\')) {
            // Skips the escaped character too, so \" does not close the literal. After a backslash
            // at the very end i passes text.size(), which ends the loop as unterminated.
            i += 2;
            continue;
        }
        ++i;
        if (c == quote) {
            terminated = true;
            return i;
        }
    }
    terminated = false;
    return text.size();
}

// Longest first: a punctuator is the longest that the text starts with.
const char* const Punctuators[] = {
    "...", "<<=", ">>=", "->", "++", "--", "<<", ">>", "<=", ">=", "==", "!=",
    "&&",  "||",  "*=",  "/=", "%=", "+=", "-=", "&=", "^=", "|=", "##", "[",
    "]",   "(",   ")",   "{",  "}",  ".",  "&",  "*",  "+",  "-",  "~",  "!",
    "/",   "%",   "<",   ">",  "^",  "|",  "?",  ":",  ";",  "=",  ",",  "#"};
// Counted from the array, so a new entry needs no other change, but it must stand before any entry
// that is a prefix of it.
constexpr int PunctuatorCount = int(sizeof(Punctuators) / sizeof(Punctuators[0]));

// One shared string per punctuator: a line of a million parentheses makes
// no million strings.
const QString& punctuatorText(int index)
{
    // Built once in the order of Punctuators, so an index from punctuatorAt fits both. Copies of a
    // QString share its data until one is changed.
    static const QVector<QString> texts = [] {
        QVector<QString> made;
        for (const char* punctuator : Punctuators)
            made.append(QString::fromLatin1(punctuator));
        return made;
    }();
    return texts.at(index);
}

// Returns the first match in table order, or -1. Near the end of the text midRef yields fewer
// characters, which cannot equal a longer punctuator.
int punctuatorAt(const QString& text, int from)
{
    for (int index = 0; index < PunctuatorCount; ++index) {
        const QLatin1String punctuator(Punctuators[index]);
        if (text.midRef(from, punctuator.size()) == punctuator)
            return index;
    }
    return -1;
}

} // namespace

// Latin-1 maps each byte to one character, so decoding cannot fail and bytes beyond ASCII keep
// their place.
QVector<CLogicalLine> cLogicalLines(const QList<QByteArray>& lines)
{
    QStringList decoded;
    decoded.reserve(lines.size());
    for (const QByteArray& line : lines)
        decoded.append(QString::fromLatin1(line));
    return cLogicalLines(decoded);
}

QVector<CLogicalLine> cLogicalLines(const QStringList& lines)
{
    QVector<CLogicalLine> result;
    CLogicalLine current;
    bool inComment = false;
    for (const SplicedLine& spliced : splicedLines(lines)) {
        // A block comment that runs on keeps the logical line open: the
        // comment is one space, its line breaks included.
        if (!inComment) {
            current = CLogicalLine();
            current.firstLine = spliced.firstLine;
        }
        current.lastLine = spliced.lastLine;
        const QString& text = spliced.text;
        // Starts afresh with each spliced line, so a lone apostrophe, as in the text of an #error,
        // hides comment starts only up to the end of its own line.
        QChar quote;
        int i = 0;
        while (i < text.size()) {
            const QChar c = text.at(i);
            const QChar next = i + 1 < text.size() ? text.at(i + 1) : QChar();
            if (inComment) {
                if (c == QLatin1Char('*') && next == QLatin1Char('/')) {
                    inComment = false;
                    i += 2;
                } else {
                    ++i;
                }
                continue;
            }
            if (!quote.isNull()) {
                current.text += c;
                ++i;
                if (c == QLatin1Char('\\') && i < text.size())
                    current.text += text.at(i++);
                else if (c == quote)
                    quote = QChar();
                continue;
            }
            if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
                inComment = true;
                current.text += QLatin1Char(' ');
                i += 2;
                continue;
            }
            if (c == QLatin1Char('/') && next == QLatin1Char('/')) {
                current.text += QLatin1Char(' ');
                break;
            }
            if (c == QLatin1Char('"') || c == QLatin1Char('\''))
                quote = c;
            current.text += c;
            ++i;
        }
        if (!inComment)
            result.append(current);
    }
    // An unterminated comment ends with the header.
    if (inComment)
        result.append(current);
    return result;
}

// Whitespace makes no token but sets spaceBefore on the next one; at the end of the text it is
// dropped. readCMacro relies on that flag to tell a parameter list from a body that begins with a
// parenthesis.
QVector<CToken> cTokens(const QString& text)
{
    QVector<CToken> tokens;
    bool space = false;
    int i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\v') ||
            c == QLatin1Char('\f') || c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            space = true;
            ++i;
            continue;
        }
        CToken token;
        token.spaceBefore = space;
        space = false;
        const int start = i;
        bool terminated = true;
        if (isIdentifierStart(c)) {
            while (i < text.size() && isIdentifierPart(text.at(i)))
                ++i;
            token.kind = CToken::Identifier;
            if (i < text.size() &&
                (text.at(i) == QLatin1Char('"') || text.at(i) == QLatin1Char('\'')) &&
                isLiteralPrefix(text.midRef(start, i - start))) {
                // i stands on the quote here, as literalEnd requires, while start still marks the
                // prefix, so the token's text includes both.
                token.kind = text.at(i) == QLatin1Char('"') ? CToken::String : CToken::Character;
                i = literalEnd(text, i, terminated);
            }
        } else if (isDigit(c) ||
                   (c == QLatin1Char('.') && i + 1 < text.size() && isDigit(text.at(i + 1)))) {
            // A pp-number: digits, letters, dots, and a sign after an exponent
            // letter, so 0xE+1 is one token as C reads it.
            ++i;
            // The first character is already taken, so text.at(i - 1) is valid. Suffixes stay in
            // the token: 0x80004005L is one Number. No check is made that it is a valid constant,
            // so 1.2.3 is one Number too.
            while (i < text.size()) {
                const QChar d = text.at(i);
                const QChar before = text.at(i - 1).toLower();
                if ((d == QLatin1Char('+') || d == QLatin1Char('-')) &&
                    (before == QLatin1Char('e') || before == QLatin1Char('p'))) {
                    ++i;
                } else if (isIdentifierPart(d) || d == QLatin1Char('.')) {
                    ++i;
                } else {
                    break;
                }
            }
            token.kind = CToken::Number;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            token.kind = c == QLatin1Char('"') ? CToken::String : CToken::Character;
            i = literalEnd(text, i, terminated);
        } else {
            const int punctuator = punctuatorAt(text, i);
            if (punctuator >= 0) {
                token.kind = CToken::Punctuator;
                token.text = punctuatorText(punctuator);
                i += token.text.size();
                tokens.append(token);
                // The shared text is already set, so this skips the copy made below for the other
                // kinds.
                continue;
            }
            // A character that begins nothing else, such as @ or a lone backslash, becomes a token
            // of its own, so i advances and nothing is lost.
            token.kind = CToken::Other;
            ++i;
        }
        // Overrides String or Character: an unclosed literal is kept with its text, but is not
        // passed on as a literal.
        if (!terminated)
            token.kind = CToken::Other;
        token.text = text.mid(start, i - start);
        tokens.append(token);
    }
    return tokens;
}

// A run of whitespace comes out as one space and any before the first token is left out: "  a
// +b" is spelled "a +b".
QString cSpelling(const QVector<CToken>& tokens)
{
    QString spelling;
    for (const CToken& token : tokens) {
        if (token.spaceBefore && !spelling.isEmpty())
            spelling += QLatin1Char(' ');
        spelling += token.text;
    }
    return spelling;
}

} // namespace OxErrTool
