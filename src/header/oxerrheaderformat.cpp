/*
 * Matches the marker and define lines of a header by index, turns value words into 32-bit codes
 * and reads the lines themselves. The matchers advance a position over the characters that a
 * predicate accepts. The ranges they return refer into the caller's line, so they hold only while
 * that line is unchanged. A define's value word is tried as hexadecimal first and then as one of
 * the two symbolic words.
 */
#include "oxerrheaderformat.h"

#include "../model/oxerrcodelayout.h"

#include <QtCore/QTextStream>

namespace OxErrHeaderFormat {

const QLatin1String Keywords[KeywordCount] = {
    beginGlobalErrorCodes(), beginSubModules(), beginErrorCodes(), endSubModulesKey(),
    endErrorCodesKey(),      moduleCodeKey(),   moduleNameKey(),   textContextKey(),
    textFileKey(),           nameKey(),         textKey()};

namespace {

bool isAsciiLetter(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

// QRegExp's \w: a letter, a digit, a mark or the underscore.
bool isWordChar(QChar c)
{
    const ushort u = c.unicode();
    // No ASCII character is a mark.
    if (u < 0x80)
        return isAsciiLetter(c) || (u >= '0' && u <= '9') || u == '_';
    return c.isLetterOrNumber() || c.isMark();
}

int hexDigit(ushort u)
{
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// Returns the first position from pos on that accept refuses, or the line's size. When nothing is
// accepted it returns pos itself, so callers can chain steps and get empty ranges.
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
        // For "#define ABC 0x10" word is 1, the symbol spans 8 to 11 and the value 12 to 16. No
        // character is both a blank and a word character, so taking the longest run at each step
        // needs no backtracking.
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

quint32 hexValue(const QStringRef& word, bool* ok)
{
    const QChar* c = word.unicode();
    int size = word.size();
    // A bare "0x" keeps its prefix, fails on the x and goes to Qt. Only c and size move, so that
    // fallback still sees the whole word.
    if (size > 2 && c[0] == QLatin1Char('0') &&
        (c[1] == QLatin1Char('x') || c[1] == QLatin1Char('X'))) {
        c += 2;
        size -= 2;
    }
    // At most eight digits cannot exceed 0xFFFFFFFF.
    if (size >= 1 && size <= 8) {
        quint32 value = 0;
        int i = 0;
        for (; i < size; ++i) {
            const int digit = hexDigit(c[i].unicode());
            if (digit < 0)
                break;
            value = (value << 4) | quint32(digit);
        }
        if (i == size) {
            *ok = true;
            return value;
        }
    }
    return word.toUInt(ok, 16);
}

bool defineValue(const QStringRef& word, quint32& code)
{
    bool converted = false;
    code = hexValue(word, &converted);
    if (converted)
        return true;
    if (word == successWord()) {
        code = OxErrCode::SuccessCode;
        return true;
    }
    if (word == failWord()) {
        code = OxErrCode::FailCode;
        return true;
    }
    return false;
}

bool readTrimmedLine(QTextStream& stream, QString& line)
{
    if (stream.status() != QTextStream::Ok || stream.atEnd())
        return false;
    // Room for the CR of a CR LF: the stream drops it only once it has seen
    // the LF, so a line of exactly the limit reads as its characters alone.
    stream.readLineInto(&line, MaxLineLength + 2);
    // The limit also counts blanks at both ends, as trimming comes later.
    if (line.size() > MaxLineLength) {
        line.truncate(0);
        stream.setStatus(QTextStream::ReadCorruptData);
        return false;
    }
    const QChar* begin = line.constData();
    const QChar* end = begin + line.size();
    const QChar* first = begin;
    while (first < end && first->isSpace())
        ++first;
    const QChar* last = end;
    while (last > first && (last - 1)->isSpace())
        --last;
    // The tail is cut before the front: once the front is removed, last - begin would no longer be
    // the length to keep. A line of blanks alone skips this step and is emptied by remove().
    if (last != end)
        line.truncate(int(last - begin));
    if (first != begin)
        line.remove(0, int(first - begin));
    return true;
}

} // namespace OxErrHeaderFormat
