/*
 * Builds JSON by appending to one byte array, with a single flag instead of a stack to place the
 * commas. Numbers, strings and opening brackets pass through separate; a closing bracket sets the
 * flag again, since the array just closed is a value of the one around it. The caller pairs
 * beginArray with endArray.
 */
#include "scriptjson.h"

namespace OxErrTool {
namespace {

void appendEscape(QByteArray& out, char16_t unit)
{
    static const char Hex[] = "0123456789abcdef";
    out += "\\u";
    out += Hex[(unit >> 12) & 0xF];
    out += Hex[(unit >> 8) & 0xF];
    out += Hex[(unit >> 4) & 0xF];
    out += Hex[unit & 0xF];
}

// Takes a whole code point, not half of a surrogate pair. U+20AC falls in the three-byte range and
// gives E2 82 AC.
void appendUtf8(QByteArray& out, char32_t point)
{
    if (point < 0x80) {
        out += char(point);
    } else if (point < 0x800) {
        out += char(0xC0 | (point >> 6));
        out += char(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        out += char(0xE0 | (point >> 12));
        out += char(0x80 | ((point >> 6) & 0x3F));
        out += char(0x80 | (point & 0x3F));
    } else {
        out += char(0xF0 | (point >> 18));
        out += char(0x80 | ((point >> 12) & 0x3F));
        out += char(0x80 | ((point >> 6) & 0x3F));
        out += char(0x80 | (point & 0x3F));
    }
}

void appendString(QByteArray& out, const QString& value)
{
    out += '"';
    const int size = value.size();
    for (int i = 0; i < size; ++i) {
        const char16_t unit = value.at(i).unicode();
        switch (unit) {
        case '"':
            out += "\\\"";
            continue;
        case '\\':
            out += "\\\\";
            continue;
        case '\n':
            out += "\\n";
            continue;
        case '<':
        case '>':
        case '&':
        case 0x2028:
        case 0x2029:
            appendEscape(out, unit);
            continue;
        default:
            break;
        }
        // JSON allows no raw control character below 0x20 in a string; the newline has had its
        // short form above.
        if (unit < 0x20 || unit == 0x7F) {
            appendEscape(out, unit);
        } else if (QChar::isHighSurrogate(unit) && i + 1 < size &&
                   QChar::isLowSurrogate(value.at(i + 1).unicode())) {
            // A pair becomes one four-byte sequence, D83D DE00 giving F0 9F 98 80, and the extra
            // step of i passes its low half.
            appendUtf8(out, QChar::surrogateToUcs4(unit, value.at(i + 1).unicode()));
            ++i;
        } else if (QChar::isSurrogate(unit)) {
            appendEscape(out, unit);
        } else {
            appendUtf8(out, unit);
        }
    }
    out += '"';
}

} // namespace

QByteArray scriptJsonString(const QString& value)
{
    if (value.isNull())
        return QByteArrayLiteral("null");
    QByteArray out;
    appendString(out, value);
    return out;
}

// For [1,[2],3] the flag is clear before 1 and 2, and set before the inner bracket and before 3.
void ScriptJson::separate()
{
    if (m_needsComma)
        m_bytes += ',';
    m_needsComma = true;
}

void ScriptJson::beginArray()
{
    separate();
    m_bytes += '[';
    m_needsComma = false;
}

void ScriptJson::endArray()
{
    m_bytes += ']';
    m_needsComma = true;
}

void ScriptJson::number(qint64 value)
{
    separate();
    m_bytes += QByteArray::number(value);
}

void ScriptJson::text(const QString& value)
{
    separate();
    if (value.isNull())
        m_bytes += "null";
    else
        appendString(m_bytes, value);
}

QByteArray ScriptJson::take()
{
    // The swap leaves the writer empty, and with the flag cleared it can start a new value without
    // a leading comma.
    QByteArray result;
    result.swap(m_bytes);
    m_needsComma = false;
    return result;
}

} // namespace OxErrTool
