/*
 * Writes JSON text piece by piece to a QTextStream, indented by four spaces per level. Each value
 * passes through beginValue, which writes the comma, line break and indentation due before it,
 * going by a stack of value counts and a flag set after a member name. Calls must nest: an end for
 * each begin, and in an object a name before each value.
 */
#include "jsonstream.h"

#include <QtCore/QTextCodec>
#include <QtCore/QTextStream>

namespace OxErrTool {
namespace {

QChar hexDigit(uint value)
{
    return QLatin1Char(value < 10 ? char('0' + value) : char('a' + value - 10));
}

void appendUnicodeEscape(QString& result, ushort u)
{
    result += QLatin1String("\\u");
    for (const int shift : {12, 8, 4, 0})
        result += hexDigit((u >> shift) & 0xF);
}

} // namespace

QString jsonString(const QString& value)
{
    QString result;
    result.reserve(value.size() + 2);
    result += QLatin1Char('"');
    const QChar* c = value.constData();
    const QChar* const end = c + value.size();
    for (; c != end; ++c) {
        const ushort u = c->unicode();
        switch (u) {
        case '"':
            result += QLatin1String("\\\"");
            continue;
        case '\\':
            result += QLatin1String("\\\\");
            continue;
        case '\b':
            result += QLatin1String("\\b");
            continue;
        case '\f':
            result += QLatin1String("\\f");
            continue;
        case '\n':
            result += QLatin1String("\\n");
            continue;
        case '\r':
            result += QLatin1String("\\r");
            continue;
        case '\t':
            result += QLatin1String("\\t");
            continue;
        default:
            break;
        }
        // JSON allows no bare control characters in a string: 0x1f is written as a backslash, u
        // and 001f, highest four bits first.
        if (u < 0x20) {
            appendUnicodeEscape(result, u);
        } else if (QChar::isHighSurrogate(u) && c + 1 != end && c[1].isLowSurrogate()) {
            // Both halves are taken at once; left for the next round, the low half would be
            // escaped as if it stood alone.
            result += *c;
            result += *++c;
        } else if (QChar::isSurrogate(u)) {
            // A surrogate without its other half is no character of UTF-8.
            appendUnicodeEscape(result, u);
        } else {
            result += *c;
        }
    }
    result += QLatin1Char('"');
    return result;
}

void useJsonEncoding(QTextStream& out)
{
    // QTextStream encodes its buffer on flushing, so text still buffered would otherwise go out in
    // the new codec.
    out.flush();
    out.setCodec(QTextCodec::codecForMib(106));
}

JsonStream::JsonStream(QTextStream& out) : m_out(out)
{
    useJsonEncoding(m_out);
}

void JsonStream::indent(int depth)
{
    for (int i = 0; i < depth; ++i)
        m_out << "    ";
}

void JsonStream::beginValue()
{
    // The name was already counted and indented, so its value follows on the same line.
    if (m_afterName) {
        m_afterName = false;
        return;
    }
    if (m_counts.isEmpty())
        return;
    // The count is read before it grows: the first value finds 0 and gets no comma, the second
    // finds 1.
    if (m_counts.last()++ > 0)
        m_out << ",\n";
    indent(m_counts.size());
}

void JsonStream::begin(char bracket)
{
    beginValue();
    m_out << bracket << '\n';
    m_counts.append(0);
}

void JsonStream::end(char bracket)
{
    // An empty container got its line break with the opening bracket; a second one would leave a
    // blank line.
    if (m_counts.takeLast() > 0)
        m_out << '\n';
    indent(m_counts.size());
    m_out << bracket;
    if (m_counts.isEmpty())
        m_out << '\n';
}

void JsonStream::beginArray()
{
    begin('[');
}

void JsonStream::endArray()
{
    end(']');
}

void JsonStream::beginObject()
{
    begin('{');
}

void JsonStream::endObject()
{
    end('}');
}

void JsonStream::name(QLatin1String name)
{
    beginValue();
    m_out << jsonString(name) << ": ";
    m_afterName = true;
}

void JsonStream::text(const QString& value)
{
    beginValue();
    if (value.isNull())
        m_out << "null";
    else
        m_out << jsonString(value);
}

void JsonStream::boolean(bool value)
{
    beginValue();
    m_out << (value ? "true" : "false");
}

} // namespace OxErrTool
