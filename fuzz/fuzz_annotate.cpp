// Arbitrary bytes as a log through annotate's code scanner, fed whole, byte by
// byte and in pieces of sizes drawn from the input. With a catalogue that
// knows no code the log comes out byte for byte, and the scanner never holds
// back more than the longest code; with one that knows codes, every
// annotation follows the code it names, and taking the annotations out gives
// the log back. Every way of feeding gives the same output.

#include "codeannotator.h"
#include "fuzzsupport.h"

#include <cstring>
#include <functional>
#include <vector>

using namespace OxErrFuzz;
using namespace OxErrTool;

namespace {

// "-2147483648" and a decimal point that may still be followed by a digit.
constexpr int MaxHeldBack = 12;

// The sizes of the pieces, drawn from a seed by a small generator: the same
// seed gives the same pieces.
class Pieces
{
public:
    explicit Pieces(quint32 seed) : m_state(seed | 1) {}
    int next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        // Mostly short pieces, now and then a long one.
        return (m_state & 0x100) ? int(m_state % 7) + 1 : int(m_state % 200) + 1;
    }

private:
    quint32 m_state;
};

QByteArray annotateWhole(const CodeAnnotator::Lookup& lookup, bool decimal, const QByteArray& log)
{
    CodeAnnotator annotator(lookup, decimal);
    return annotator.feed(log) + annotator.finish();
}

// Byte by byte; with heldBack, what is held back at each step is checked
// (the output is then a prefix of the log).
QByteArray annotateBytes(const CodeAnnotator::Lookup& lookup, bool decimal, const QByteArray& log,
                         bool heldBack)
{
    CodeAnnotator annotator(lookup, decimal);
    QByteArray out;
    for (int i = 0; i < log.size(); ++i) {
        out += annotator.feed(log.mid(i, 1));
        if (heldBack)
            OXERR_FUZZ_CHECK(i + 1 - out.size() <= MaxHeldBack);
    }
    return out + annotator.finish();
}

// Through copy(), as annotate reads a file, in pieces drawn from seed.
QByteArray annotatePieces(const CodeAnnotator::Lookup& lookup, bool decimal, const QByteArray& log,
                          quint32 seed)
{
    CodeAnnotator annotator(lookup, decimal);
    Pieces pieces(seed);
    int at = 0;
    const CodeAnnotator::Reader read = [&](char* data, qint64 size, QString&) -> qint64 {
        const int length = int(qMin<qint64>(qMin(pieces.next(), log.size() - at), size));
        std::memcpy(data, log.constData() + at, size_t(length));
        at += length;
        return length;
    };
    QBuffer out;
    OXERR_FUZZ_CHECK(out.open(QIODevice::WriteOnly));
    QString error;
    OXERR_FUZZ_CHECK(annotator.copy(read, out, error));
    OXERR_FUZZ_CHECK(at == log.size());
    return out.data();
}

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The code that the text ending at end spells: "0x" and hexadecimal digits,
// or decimal digits after an optional minus.
bool codeBefore(const QByteArray& text, int end, quint32& code)
{
    int start = end;
    while (start > 0 && isHexDigit(text.at(start - 1)))
        --start;
    if (start == end)
        return false;
    const QByteArray digits = text.mid(start, end - start);
    bool ok = false;
    if (start >= 2 && (text.at(start - 1) == 'x' || text.at(start - 1) == 'X') &&
        text.at(start - 2) == '0') {
        code = digits.toUInt(&ok, 16);
        return ok;
    }
    const qulonglong value = digits.toULongLong(&ok, 10);
    if (!ok)
        return false;
    code = start >= 1 && text.at(start - 1) == '-' ? quint32(0u - quint32(value)) : quint32(value);
    return true;
}

// The log with every annotation taken out, each checked against the code
// before it. An annotation is " [", the marker, the code in hexadecimal and
// "]"; the marker is a byte the log does not hold.
QByteArray withoutAnnotations(const QByteArray& out, char marker)
{
    QByteArray log;
    int from = 0;
    for (int at = out.indexOf(marker); at >= 0; at = out.indexOf(marker, at + 1)) {
        OXERR_FUZZ_CHECK(at >= 2 && out.at(at - 2) == ' ' && out.at(at - 1) == '[');
        const int close = out.indexOf(']', at);
        OXERR_FUZZ_CHECK(close > at);
        bool ok = false;
        const quint32 named = out.mid(at + 1, close - at - 1).toUInt(&ok, 16);
        OXERR_FUZZ_CHECK(ok);
        quint32 code = 0;
        OXERR_FUZZ_CHECK(codeBefore(out, at - 2, code));
        OXERR_FUZZ_CHECK(code == named);
        log += out.mid(from, at - 2 - from);
        from = close + 1;
    }
    return log + out.mid(from);
}

// A printable byte that the log does not hold; 0 when it holds them all.
char unusedByte(const QByteArray& log)
{
    std::vector<bool> used(128, false);
    for (const char c : log)
        if (uchar(c) < 128)
            used[size_t(uchar(c))] = true;
    // Not a hexadecimal digit, ']', '[' or a space: those make up the rest of
    // an annotation.
    for (const char c : QByteArray("!#$%&*+/:;<=>?@^`{|}~GHIJKLMNOPQRSTUVWYZghijklmnopqrstuvwyz"))
        if (c != 0 && !used[size_t(uchar(c))])
            return c;
    return 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3 || size > (1u << 16))
        return 0;
    // The first byte says whether decimal numbers are codes, the next two
    // seed the pieces; the rest is the log.
    const bool decimal = data[0] & 1;
    const quint32 seed = quint32(data[1]) << 8 | data[2];
    const QByteArray log = bytes(data + 3, size - 3);

    const CodeAnnotator::Lookup unknown = [](quint32) { return QString(); };
    OXERR_FUZZ_CHECK(annotateWhole(unknown, decimal, log) == log);
    OXERR_FUZZ_CHECK(annotateBytes(unknown, decimal, log, true) == log);
    OXERR_FUZZ_CHECK(annotatePieces(unknown, decimal, log, seed) == log);

    // A catalogue that knows two codes in three.
    const char marker = unusedByte(log);
    const CodeAnnotator::Lookup known = [marker](quint32 code) {
        if (code % 3 == 0)
            return QString();
        return QString(QLatin1Char(marker ? marker : '!')) + QString::number(code, 16);
    };
    const QByteArray annotated = annotateWhole(known, decimal, log);
    OXERR_FUZZ_CHECK(annotateBytes(known, decimal, log, false) == annotated);
    OXERR_FUZZ_CHECK(annotatePieces(known, decimal, log, seed) == annotated);
    if (marker)
        OXERR_FUZZ_CHECK(withoutAnnotations(annotated, marker) == log);
    return 0;
}
