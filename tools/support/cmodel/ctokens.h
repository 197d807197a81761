#ifndef OXERR_TOOL_CTOKENS_H
#define OXERR_TOOL_CTOKENS_H

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVector>

namespace OxErrTool {

/// A line as C's preprocessor reads it: physical lines joined where one ends
/// in a backslash or a block comment runs on, every comment replaced by one
/// space.
struct CLogicalLine
{
    /// The 1-based physical lines it spans.
    int firstLine = 0;
    int lastLine = 0;
    QString text;
};

/// The logical lines of a header's lines (each without its line break),
/// their bytes read as Latin-1, which keeps every byte as one character.
/// Work and memory grow with the size of the text alone.
QVector<CLogicalLine> cLogicalLines(const QList<QByteArray>& lines);
/// The same for lines already decoded.
QVector<CLogicalLine> cLogicalLines(const QStringList& lines);

/// One preprocessing token of C.
struct CToken
{
    enum Kind : quint8
    {
        Identifier,
        /// A pp-number: every integer or floating constant, and more.
        Number,
        /// A character constant, with its prefix (L'a') if any.
        Character,
        /// A string literal, with its prefix if any.
        String,
        Punctuator,
        /// Anything else: a stray character, an unterminated quote.
        Other
    };
    Kind kind = Other;
    /// Whether white space (a comment included) comes before it on its line.
    bool spaceBefore = false;
    QString text;

    bool isPunctuator(QLatin1String punctuator) const
    {
        return kind == Punctuator && text == punctuator;
    }
    bool isIdentifier(QLatin1String name) const { return kind == Identifier && text == name; }
};

/// The tokens of a logical line (comments already replaced), in order.
QVector<CToken> cTokens(const QString& text);

/// The tokens as C would write them again: a space where one stood.
QString cSpelling(const QVector<CToken>& tokens);

} // namespace OxErrTool

#endif // OXERR_TOOL_CTOKENS_H
