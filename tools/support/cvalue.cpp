/*
 * Recursive descent finds the one integer literal inside a value text's signs, parentheses, casts
 * and macro calls. readCValue starts a Reader; expression peels off one wrapping per call and goes
 * through nested for what is inside, until literal reads the digits. These calls share the
 * position and the depth, and what they write to value, decimal and negative describes the text
 * only when the whole parse succeeds.
 */
#include "cvalue.h"

namespace OxErrTool {
namespace {

class Reader
{
public:
    Reader(const QString& text, int from) : m_text(text), m_pos(from) {}

    bool expression(quint64& value, bool& decimal, bool& negative)
    {
        skipBlanks();
        // nested raises the depth, so expression works at depths 0 to 8: eight minus signs before
        // a 1 are still read, a ninth makes the parse fail.
        if (m_depth > 8)
            return false;
        // A sign nests as a parenthesis does: a value of a million minus
        // signs must not cost a million calls on the stack.
        if (peek() == QLatin1Char('-')) {
            ++m_pos;
            // The sign is only noted and value keeps the magnitude. A second sign leaves the flag
            // set, so --1 counts as negative too.
            negative = true;
            return nested(value, decimal, negative);
        }
        if (peek() == QLatin1Char('(')) {
            const int open = m_pos++;
            skipBlanks();
            // "(TYPE)" followed by more is a cast; anything else in the
            // parentheses is a parenthesised value.
            if (isIdentifierStart(peek())) {
                const int save = m_pos;
                skipTypeName();
                skipBlanks();
                if (peek() == QLatin1Char(')')) {
                    ++m_pos;
                    skipBlanks();
                    if (!atEnd())
                        return nested(value, decimal, negative);
                }
                m_pos = save;
            }
            // What looked like a type name may be a macro call, as in (FOO(0x1)), so reading
            // starts again just behind the opening parenthesis.
            m_pos = open + 1;
            if (!nested(value, decimal, negative))
                return false;
            skipBlanks();
            return take(QLatin1Char(')'));
        }
        if (isIdentifierStart(peek())) {
            identifier();
            skipBlanks();
            if (!take(QLatin1Char('(')))
                return false;
            if (!nested(value, decimal, negative))
                return false;
            skipBlanks();
            return take(QLatin1Char(')'));
        }
        return literal(value, decimal);
    }

    bool atEnd() const
    {
        const QStringRef rest = m_text.midRef(m_pos).trimmed();
        return rest.isEmpty() || rest.startsWith(QLatin1String("//")) ||
               rest.startsWith(QLatin1String("/*"));
    }
    int position() const { return m_pos; }

private:
    bool nested(quint64& value, bool& decimal, bool& negative)
    {
        ++m_depth;
        const bool ok = expression(value, decimal, negative);
        --m_depth;
        return ok;
    }
    static bool isIdentifierStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
    static bool isIdentifierPart(QChar c) { return isIdentifierStart(c) || c.isDigit(); }
    // The null character given past the end is no blank, letter or digit, which stops the skipping
    // loops there.
    QChar peek() const { return m_pos < m_text.size() ? m_text.at(m_pos) : QChar(); }
    bool take(QChar c)
    {
        if (peek() != c)
            return false;
        ++m_pos;
        return true;
    }
    void skipBlanks()
    {
        while (peek().isSpace())
            ++m_pos;
    }
    void identifier()
    {
        while (isIdentifierPart(peek()))
            ++m_pos;
    }
    // "unsigned long", "HRESULT", "DWORD *".
    void skipTypeName()
    {
        while (isIdentifierPart(peek()) || peek() == QLatin1Char('*') || peek() == QLatin1Char(' '))
            ++m_pos;
    }
    bool literal(quint64& value, bool& decimal)
    {
        const int start = m_pos;
        while (peek().isLetterOrNumber())
            ++m_pos;
        QString word = m_text.mid(start, m_pos - start);
        int end = word.size();
        // Neither u nor l is a hexadecimal digit, so the suffix can go before the base is known:
        // 0x10UL becomes 0x10.
        while (end > 0 && QStringLiteral("uUlL").contains(word.at(end - 1)))
            --end;
        word.truncate(end);
        if (word.isEmpty() || !word.at(0).isDigit())
            return false;
        int base = 10;
        if (word.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
            base = 16;
            word = word.mid(2);
        } else if (word.size() > 1 && word.at(0) == QLatin1Char('0')) {
            // 010 gives 8, while a lone 0 stays in base 10; 08 fails, since 8 is no octal digit.
            base = 8;
        }
        bool ok = false;
        value = word.toULongLong(&ok, base);
        decimal = base != 16;
        return ok && !word.isEmpty();
    }

    const QString& m_text;
    int m_pos;
    int m_depth = 0;
};

} // namespace

CValue readCValue(const QString& line, int from)
{
    CValue result;
    Reader reader(line, from);
    while (from < line.size() && line.at(from).isSpace())
        ++from;
    quint64 value = 0;
    if (!reader.expression(value, result.decimal, result.negative) || !reader.atEnd())
        return result;
    // The span is also set for a negative or too wide literal; a length of 0 means that none was
    // read. For "(0x10) // x" from 0, the reader stops at 6, so the length is 6.
    result.start = from;
    int end = reader.position();
    while (end > from && line.at(end - 1).isSpace())
        --end;
    result.length = end - from;
    result.known = !result.negative && value <= 0xFFFFFFFFu;
    // A wide literal keeps only its low 32 bits here (0x100000001 gives 1), so value counts only
    // where known is true.
    result.value = quint32(value);
    return result;
}

} // namespace OxErrTool
