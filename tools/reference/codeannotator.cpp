#include "codeannotator.h"

#include <QtCore/QIODevice>

namespace OxErrTool {
namespace {

constexpr int MaxHexDigits = 8;
// "2147483648" is the longest magnitude of a signed 32-bit number.
constexpr int MaxDecimalDigits = 10;
constexpr qint64 ChunkSize = 64 * 1024;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isHexDigit(char c)
{
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Bytes that continue a word; a code must not touch one.
bool isWordByte(char c)
{
    return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

int hexValue(char c)
{
    if (isDigit(c))
        return c - '0';
    return (c | 0x20) - 'a' + 10;
}

// How far a token reaches: not yet known (the input may go on), no code, or
// a code ending before the given index.
enum class Token
{
    Open,
    None,
    Code
};

} // namespace

CodeAnnotator::CodeAnnotator(Lookup lookup, bool decimal)
    : m_lookup(std::move(lookup)), m_decimal(decimal)
{
}

QByteArray CodeAnnotator::feed(const QByteArray& bytes)
{
    m_pending += bytes;
    return scan(false);
}

QByteArray CodeAnnotator::finish()
{
    return scan(true);
}

void CodeAnnotator::annotate(QByteArray& out, quint32 code) const
{
    const QString annotation = m_lookup(code);
    if (!annotation.isNull())
        out += " [" + annotation.toUtf8() + ']';
}

QByteArray CodeAnnotator::scan(bool final)
{
    const QByteArray& data = m_pending;
    const int size = data.size();
    QByteArray out;
    out.reserve(size + 64);
    int i = 0;
    while (i < size) {
        const char before = i > 0 ? data.at(i - 1) : m_before;
        const char c = data.at(i);
        Token token = Token::None;
        int end = i;
        quint64 value = 0;
        bool negative = false;
        if (!isWordByte(before) && c == '0' && (i + 1 < size || !final)) {
            // "0x" and up to eight hexadecimal digits, then no word byte.
            if (i + 1 >= size) {
                token = Token::Open;
            } else if (data.at(i + 1) == 'x' || data.at(i + 1) == 'X') {
                end = i + 2;
                while (end < size && isHexDigit(data.at(end)) && end - (i + 2) <= MaxHexDigits)
                    value = (value << 4) | quint64(hexValue(data.at(end++)));
                const int digits = end - (i + 2);
                if (end == size && !final && digits <= MaxHexDigits)
                    token = Token::Open;
                else if (digits >= 1 && digits <= MaxHexDigits &&
                         (end == size || !isWordByte(data.at(end))))
                    token = Token::Code;
            }
        }
        // Digits after a minus that is no sign ("x-42") belong to that word.
        if (token == Token::None && m_decimal && !isWordByte(before) && before != '.' &&
            !(before == '-' && isDigit(c)) && (isDigit(c) || c == '-')) {
            // An optional minus and up to ten digits without a leading
            // zero, then neither a word byte nor a decimal point.
            negative = c == '-';
            const int first = i + (negative ? 1 : 0);
            end = first;
            value = 0;
            while (end < size && isDigit(data.at(end)) && end - first <= MaxDecimalDigits)
                value = value * 10 + quint64(data.at(end++) - '0');
            const int digits = end - first;
            const quint64 limit = negative ? 0x80000000ull : 0x7FFFFFFFull;
            // A point is part of the number where a digit follows it.
            const bool pointOpen = end < size && end + 1 == size && data.at(end) == '.';
            if ((end == size || pointOpen) && !final && digits <= MaxDecimalDigits) {
                token = Token::Open;
            } else if (digits >= 1 && digits <= MaxDecimalDigits && value <= limit &&
                       (digits == 1 || data.at(first) != '0') &&
                       (end == size ||
                        (!isWordByte(data.at(end)) &&
                         !(data.at(end) == '.' && end + 1 < size && isDigit(data.at(end + 1)))))) {
                token = Token::Code;
            }
        }
        if (token == Token::Open)
            break;
        if (token == Token::Code) {
            out.append(data.constData() + i, end - i);
            const quint32 code = negative ? quint32(0u - quint32(value)) : quint32(value);
            annotate(out, code);
            i = end;
            continue;
        }
        out += c;
        ++i;
    }
    if (i > 0)
        m_before = data.at(i - 1);
    m_pending.remove(0, i);
    return out;
}

bool CodeAnnotator::copy(const Reader& read, QIODevice& out, QString& error)
{
    QByteArray buffer(int(ChunkSize), Qt::Uninitialized);
    for (;;) {
        const qint64 got = read(buffer.data(), ChunkSize, error);
        if (got < 0)
            return false;
        const QByteArray piece =
            got == 0 ? finish() : feed(QByteArray::fromRawData(buffer.constData(), int(got)));
        if (!piece.isEmpty() && out.write(piece) != piece.size()) {
            error = out.errorString();
            return false;
        }
        if (got == 0)
            return true;
    }
}

} // namespace OxErrTool
