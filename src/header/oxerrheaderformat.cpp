#include "oxerrheaderformat.h"

namespace OxErrHeaderFormat {
namespace {

bool isAsciiLetter(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

// QRegExp's \w: a letter, a digit, a mark or the underscore.
bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c.isMark() || c == QLatin1Char('_');
}

int skip(const QString& line, int pos, bool (*accept)(QChar))
{
    const int size = line.size();
    while (pos < size && accept(line.at(pos)))
        ++pos;
    return pos;
}

bool isSpace(QChar c)
{
    return c.isSpace();
}

} // namespace

QStringRef markerKeyword(const QString& line)
{
    const int start = markerPrefix().size();
    return line.midRef(start, skip(line, start, isAsciiLetter) - start);
}

bool markerValue(const QString& line, QStringRef& value)
{
    for (int at = line.indexOf(markerPrefix()); at >= 0;
         at = line.indexOf(markerPrefix(), at + 1)) {
        const int end = skip(line, at + markerPrefix().size(), isAsciiLetter);
        if (end < line.size() && line.at(end) == QLatin1Char(':')) {
            value = line.midRef(end + 1);
            return true;
        }
    }
    return false;
}

Define matchDefine(const QString& line)
{
    static const QLatin1String define("define");
    for (int at = line.indexOf(QLatin1Char('#')); at >= 0;
         at = line.indexOf(QLatin1Char('#'), at + 1)) {
        const int word = skip(line, at + 1, isSpace);
        if (line.midRef(word, define.size()) != define)
            continue;
        const int symbolStart = skip(line, word + define.size(), isSpace);
        const int symbolEnd = skip(line, symbolStart, isWordChar);
        const int valueStart = skip(line, symbolEnd, isSpace);
        const int valueEnd = skip(line, valueStart, isWordChar);
        return {line.midRef(symbolStart, symbolEnd - symbolStart),
                line.midRef(valueStart, valueEnd - valueStart)};
    }
    return {};
}

} // namespace OxErrHeaderFormat
