// The hand-written line matchers must capture exactly what the regular
// expressions of the header format capture. Every line here is run through
// both and any difference fails the test.

#include "header/oxerrheaderformat.h"

#include <QtCore/QRandomGenerator>
#include <QtCore/QRegExp>
#include <QtCore/QStringList>
#include <QtCore/QTextStream>
#include <QtTest/QtTest>

using namespace OxErrHeaderFormat;

namespace {

// Escapes everything outside printable ASCII so that a failing line can be
// read and pasted back into a table.
QString visible(const QString& line)
{
    QString out;
    for (const QChar c : line) {
        const ushort u = c.unicode();
        if (u >= 0x20 && u < 0x7F && u != '\\')
            out += c;
        else
            out += QStringLiteral("\\u%1").arg(u, 4, 16, QLatin1Char('0'));
    }
    return out;
}

QString quoted(const QString& text)
{
    // The quotes show where the text begins and ends, which matters for blanks at the ends and for
    // an empty text.
    return QLatin1Char('"') + visible(text) + QLatin1Char('"');
}

// The expressions as the format defines them (QRegExp::RegExp syntax,
// case-sensitive), each searched from the first character of the line.
class Reference
{
public:
    QRegExp keyword{QStringLiteral("//\\*\\*([a-zA-Z]*)")};
    QRegExp value{QStringLiteral("//\\*\\*([a-zA-Z]*):(.*)")};
    // White space and both words may be missing: #defineA gives symbol A and an empty value, a
    // bare #define two empty words. \w also takes letters, digits and marks outside ASCII.
    QRegExp define{QStringLiteral("#\\s*define\\s*(\\w*)\\s*(\\w*)")};
    QRegExp name{QStringLiteral("//\\*\\*Name:(.*)")};
    QRegExp text{QStringLiteral("//\\*\\*Text:(.*)")};
};

// Compares a conversion of a text inside a longer string (as the parser
// converts captured parts of a line) with the same conversion of a copy.
QString conversionDifference(const QStringRef& word)
{
    // The two conversions share these flags: each toUInt or toInt call overwrites them, so the
    // first pair is compared before the second is made.
    bool refOk = false;
    bool copyOk = false;
    const uint refUnsigned = word.toUInt(&refOk, 16);
    const uint copyUnsigned = word.toString().toUInt(&copyOk, 16);
    if (refOk != copyOk || refUnsigned != copyUnsigned)
        return QStringLiteral("toUInt(%1, 16): reference %2/%3, copy %4/%5")
            .arg(quoted(word.toString()))
            .arg(refUnsigned)
            .arg(refOk)
            .arg(copyUnsigned)
            .arg(copyOk);
    // The signed conversion has a range of its own: 80000000 is a valid uint in base 16 but too
    // large for int.
    const int refSigned = word.toInt(&refOk, 16);
    const int copySigned = word.toString().toInt(&copyOk, 16);
    if (refOk != copyOk || refSigned != copySigned)
        return QStringLiteral("toInt(%1, 16): reference %2/%3, copy %4/%5")
            .arg(quoted(word.toString()))
            .arg(refSigned)
            .arg(refOk)
            .arg(copySigned)
            .arg(copyOk);
    return QString();
}

// An empty result when every matcher agrees with its expression on line,
// else a description of the first difference.
QString difference(Reference& rx, const QString& line)
{
    // rx is not const because indexIn stores the captures in the expression itself; each cap below
    // reads the result of the latest indexIn on the same object.
    const QString where = QStringLiteral("line %1: ").arg(quoted(line));

    // markerKeyword is asked only about lines that begin with the prefix. For those the expression
    // has to match at 0, as its letter group may be empty.
    if (line.startsWith(markerPrefix())) {
        if (rx.keyword.indexIn(line) != 0)
            return where + QStringLiteral("keyword expression does not match at 0");
        const QStringRef keyword = markerKeyword(line);
        if (keyword != rx.keyword.cap(1))
            return where + QStringLiteral("keyword %1, expected %2")
                               .arg(quoted(keyword.toString()), quoted(rx.keyword.cap(1)));
    }

    QStringRef value;
    const bool valueFound = markerValue(line, value);
    // A match anywhere in the line counts, not just one at position 0: markers behind other text
    // must be found by markerValue as well.
    const bool valueExpected = rx.value.indexIn(line) >= 0;
    if (valueFound != valueExpected)
        return where + QStringLiteral("marker value found %1, expected %2")
                           .arg(valueFound)
                           .arg(valueExpected);
    if (valueFound) {
        if (value != rx.value.cap(2))
            return where + QStringLiteral("marker value %1, expected %2")
                               .arg(quoted(value.toString()), quoted(rx.value.cap(2)));
        const QString conversion = conversionDifference(value);
        if (!conversion.isEmpty())
            return where + conversion;
    }

    // The expressions are held by reference, so that indexIn and cap below work on the objects in
    // rx and none is copied for each line.
    const struct
    {
        QLatin1String marker;
        QRegExp& expression;
    } pendingMarkers[] = {{nameMarker(), rx.name}, {textMarker(), rx.text}};
    for (const auto& pending : pendingMarkers) {
        if (!line.startsWith(pending.marker))
            continue;
        if (pending.expression.indexIn(line) != 0)
            return where + QStringLiteral("%1 expression does not match at 0").arg(pending.marker);
        const QStringRef text = pendingText(line, pending.marker);
        if (text != pending.expression.cap(1))
            return where + QStringLiteral("%1 text %2, expected %3")
                               .arg(pending.marker, quoted(text.toString()),
                                    quoted(pending.expression.cap(1)));
    }

    // A null symbol means no define was found. An empty one is a find, as in a bare #define, so
    // isNull and not isEmpty decides.
    const Define define = matchDefine(line);
    const bool defineFound = !define.symbol.isNull();
    const bool defineExpected = rx.define.indexIn(line) >= 0;
    // Symbol and value must be null together; one without the other is reported as a difference
    // too.
    if (defineFound != defineExpected || define.value.isNull() != define.symbol.isNull())
        return where +
               QStringLiteral("define found %1, expected %2").arg(defineFound).arg(defineExpected);
    if (defineFound) {
        if (define.symbol != rx.define.cap(1) || define.value != rx.define.cap(2))
            return where + QStringLiteral("define %1 %2, expected %3 %4")
                               .arg(quoted(define.symbol.toString()),
                                    quoted(define.value.toString()), quoted(rx.define.cap(1)),
                                    quoted(rx.define.cap(2)));
        // The value ends where its word ends, but the line may go on: for #define A 10 B the
        // conversion must give 0x10 and leave out the rest.
        const QString conversion = conversionDifference(define.value);
        if (!conversion.isEmpty())
            return where + conversion;
    }
    // The null string is empty, and callers take an empty result as agreement.
    return QString();
}

// Pieces from which random lines are put together: the format's own words,
// near misses of them, and characters at the edges of \s, \w and [a-zA-Z].
const QStringList& fragments()
{
    // The generators draw by index, so adding, removing or moving an entry changes which lines a
    // seed produces. The list is built on the first call and then shared.
    static const QStringList pieces = {
        QStringLiteral("//**"),
        QStringLiteral("//"),
        QStringLiteral("/"),
        QStringLiteral("*"),
        QStringLiteral("**"),
        QStringLiteral("#"),
        QStringLiteral("##"),
        QStringLiteral("define"),
        QStringLiteral("defin"),
        QStringLiteral("Define"),
        QStringLiteral("definedefine"),
        QStringLiteral(":"),
        QStringLiteral("::"),
        QStringLiteral(" "),
        QStringLiteral("  "),
        QStringLiteral("\t"),
        QStringLiteral("\v"),
        QStringLiteral("\f"),
        QStringLiteral("\r"),
        QStringLiteral("\n"),
        QString(QChar(0x00A0)),       // no-break space
        QString(QChar(0x0085)),       // next line
        QString(QChar(0x2028)),       // line separator
        QString(QChar(0x3000)),       // ideographic space
        QString(QChar(0x001F)),       // unit separator: control, not white space
        QString(QChar(0x200B)),       // zero width space: format, neither space nor word
        QString(QChar(0x0301)),       // combining acute accent
        QString(QChar(0x0903)),       // spacing combining mark
        QString(QChar(0x20DD)),       // enclosing mark
        QString(QChar(0x0663)),       // Arabic-Indic digit three
        QString(QChar(0x00B2)),       // superscript two
        QString(QChar(0x216B)),       // Roman numeral twelve
        QString(QChar(0xFF11)),       // fullwidth digit one
        QStringLiteral("\u00e4"),     // a with diaeresis
        QStringLiteral("\u00df"),     // sharp s
        QStringLiteral("\u03a9"),     // omega
        QStringLiteral("\u4e2d"),     // CJK letter
        QStringLiteral("\U0001D400"), // letter outside the BMP (surrogate pair)
        QString(QChar(0xD800)),       // lone high surrogate
        QString(QChar(0xDC00)),       // lone low surrogate
        QString(QChar(0)),
        QStringLiteral("_"),
        QStringLiteral("A"),
        QStringLiteral("z"),
        QStringLiteral("Z_9"),
        QStringLiteral("0"),
        QStringLiteral("10"),
        QStringLiteral("0x"),
        QStringLiteral("0X1F"),
        QStringLiteral("0x1f"),
        QStringLiteral("0x100000000"),
        QStringLiteral("FFFFFFFF"),
        QStringLiteral("80000000"),
        QStringLiteral("-"),
        QStringLiteral("+"),
        QStringLiteral("("),
        QStringLiteral(")"),
        QStringLiteral("1L"),
        QStringLiteral("UL"),
        QStringLiteral("OX_ERR_SUCCESS"),
        QStringLiteral("OX_ERR_FAIL"),
        QStringLiteral("ModuleCode"),
        QStringLiteral("ModuleName"),
        QStringLiteral("TextFile"),
        QStringLiteral("TextContext"),
        QStringLiteral("ErrBeginSubModules"),
        QStringLiteral("ErrBeginGlobalErrorCodes"),
        QStringLiteral("ErrBeginErrorCodes"),
        QStringLiteral("ErrEndSubModules"),
        QStringLiteral("ErrEndErrorCodes"),
        QStringLiteral("Name"),
        QStringLiteral("Text"),
        QStringLiteral("AXIS_SUB_DRIVE"),
        QStringLiteral("/*"),
        QStringLiteral("*/"),
        QStringLiteral("."),
        QStringLiteral("\\"),
        QStringLiteral("$"),
        QStringLiteral("^"),
        QStringLiteral("[a-z]"),
    };
    return pieces;
}

// Lines as real headers hold them; the mutations start from these.
const QStringList& templates()
{
    // Two entries test the value part: 0x80300401UL is captured whole, since U and L are word
    // characters, while (0x3) gives an empty value, since the bracket is not one.
    static const QStringList lines = {
        QStringLiteral("//**ModuleCode:0x300000"),
        QStringLiteral("//**ModuleName:Axis control"),
        QStringLiteral("//**TextFile:axis_errors"),
        QStringLiteral("//**TextContext:axis"),
        QStringLiteral("//**ErrBeginSubModules"),
        QStringLiteral("//**ErrBeginSubModules // the sub-modules"),
        QStringLiteral("//**Name:Drive interface"),
        QStringLiteral("//**Name:   Limit switches  "),
        QStringLiteral("#define AXIS_SUB_DRIVE 0x400"),
        QStringLiteral("#  define\tAXIS_SUB_LIMITS\t0x800 // limits"),
        QStringLiteral("//**ErrEndSubModules"),
        QStringLiteral("//**ErrBeginGlobalErrorCodes"),
        QStringLiteral("#define AXIS_OK OX_ERR_SUCCESS"),
        QStringLiteral("//**Text:Axis module not initialised"),
        QStringLiteral("#define AXIS_ERR_NOT_INITIALISED 0x1"),
        QStringLiteral("//**ErrEndErrorCodes"),
        QStringLiteral("//**ErrBeginErrorCodes:AXIS_SUB_DRIVE"),
        QStringLiteral("// faults reported by the drive"),
        QStringLiteral("//**Text:   Drive overtemperature"),
        QStringLiteral("#define AXIS_ERR_DRIVE_HOT 2"),
        QStringLiteral("#if !defined(AXIS_ERRORS_H)"),
        QStringLiteral("#define AXIS_ERRORS_H"),
        QStringLiteral("#endif"),
        QStringLiteral("#defineAXIS_ERR_X 0x80300401UL"),
        QStringLiteral("#define AXIS_ERR_Y (0x3)"),
        QStringLiteral("//**Text:\u00dcbertemperatur \u00b0C"),
        QStringLiteral("int x = 1; #define AXIS_ERR_Z 0X1F /* z */"),
    };
    return lines;
}

// Returns one UTF-16 unit. About three of four lie in 0x20 to 0x7E, as bounded(0x5F) yields at
// most 0x5E; the rest may be anything up to 0xFFFF, NUL and lone surrogates included.
QChar randomChar(QRandomGenerator& random)
{
    // Mostly printable ASCII, sometimes anything in the BMP.
    if (random.bounded(4) != 0)
        return QChar(ushort(0x20 + random.bounded(0x5F)));
    return QChar(ushort(random.bounded(0x10000)));
}

QString randomFragment(QRandomGenerator& random)
{
    const QStringList& pieces = fragments();
    return pieces.at(random.bounded(pieces.size()));
}

QString pick(QRandomGenerator& random, const QStringList& pieces)
{
    return pieces.at(random.bounded(pieces.size()));
}

// What may stand where the expressions expect white space, a word or a
// keyword: the real thing and its near misses.
const QStringList& spaces()
{
    // The empty string stands for no space at all, which the expressions allow. The last two
    // entries are no white space, so they end a run of blanks.
    static const QStringList pieces = {
        QString(),
        QStringLiteral(" "),
        QStringLiteral("  "),
        QStringLiteral("\t"),
        QStringLiteral("\v"),
        QStringLiteral("\r"),
        QString(QChar(0x00A0)),
        QString(QChar(0x0085)),
        QString(QChar(0x2028)),
        QString(QChar(0x3000)),
        QString(QChar(0x001F)),
        QString(QChar(0x200B)),
    };
    return pieces;
}

const QStringList& words()
{
    // Some of these are no words: -1 and (1) begin with a character outside \w and leave the
    // captured value empty, while # and define can make a second define begin inside the first.
    static const QStringList pieces = {
        QString(),
        QStringLiteral("A"),
        QStringLiteral("z_9"),
        QStringLiteral("_"),
        QStringLiteral("10"),
        QStringLiteral("0x1f"),
        QStringLiteral("0X1F"),
        QStringLiteral("FFFFFFFF"),
        QStringLiteral("0x100000000"),
        QStringLiteral("OX_ERR_FAIL"),
        QStringLiteral("1L"),
        QStringLiteral("-1"),
        QStringLiteral("(1)"),
        QStringLiteral("\u00e4"),
        QString(QChar(0x0301)),
        QString(QChar(0x0903)),
        QString(QChar(0x20DD)),
        QString(QChar(0x0663)),
        QString(QChar(0x00B2)),
        QString(QChar(0x216B)),
        QString(QChar(0xFF11)),
        QStringLiteral("\U0001D400"),
        QString(QChar(0xD800)),
        QStringLiteral("#"),
        QStringLiteral("define"),
    };
    return pieces;
}

const QStringList& keywords()
{
    // Only a to z and A to Z continue a keyword, so the letter outside ASCII, the digit, the
    // underscore, the blank and the star all break it. The last entry starts a new marker within
    // the line.
    static const QStringList pieces = {
        QString(),
        QStringLiteral("ModuleCode"),
        QStringLiteral("ErrBeginErrorCodes"),
        QStringLiteral("Name"),
        QStringLiteral("Text"),
        QStringLiteral("a"),
        QStringLiteral("Z"),
        QStringLiteral("\u00e4"),
        QStringLiteral("0"),
        QStringLiteral("_"),
        QStringLiteral(" "),
        QStringLiteral("*"),
        QStringLiteral("//**"),
    };
    return pieces;
}

QString tail(QRandomGenerator& random)
{
    QString text;
    const int count = random.bounded(4);
    for (int i = 0; i < count; ++i)
        text += random.bounded(3) == 0 ? QString(randomChar(random)) : randomFragment(random);
    return text;
}

// A line of random fragments, or one shaped like a marker or a define with
// random pieces in each of its parts.
QString assembledLine(QRandomGenerator& random)
{
    // About one line in three may get text in front, which makes the matchers look for a marker or
    // define that does not begin at 0.
    QString line = random.bounded(3) == 0 ? tail(random) : QString();
    switch (random.bounded(3)) {
    case 0:
        line += QStringLiteral("//**");
        for (int i = random.bounded(3); i > 0; --i)
            line += pick(random, keywords());
        // About one marker in three goes without its colon here, so no value may be found then
        // unless a later colon fits.
        if (random.bounded(3) != 0)
            line += QLatin1Char(':');
        break;
    case 1:
        line += QLatin1Char('#');
        line += pick(random, spaces());
        // About four in five carry the real word define; a word from the list in its place mostly
        // makes a line that must not match.
        line += random.bounded(5) != 0 ? QStringLiteral("define") : pick(random, words());
        line += pick(random, spaces());
        line += pick(random, words());
        line += pick(random, spaces());
        line += pick(random, words());
        break;
    default:
        // The count is drawn once, when the loop starts: 1 to 12 pieces, about one in six a random
        // character. This shape returns at once and gets no tail.
        for (int i = 1 + random.bounded(12); i > 0; --i)
            line += random.bounded(6) == 0 ? QString(randomChar(random)) : randomFragment(random);
        return line;
    }
    return line + tail(random);
}

QString mutatedLine(QRandomGenerator& random)
{
    // Starts from a copy of a real header line and damages it a little, which gives lines much
    // closer to a match than random pieces do.
    QString line = templates().at(random.bounded(templates().size()));
    const int mutations = 1 + random.bounded(4);
    for (int i = 0; i < mutations; ++i) {
        // The position may equal the size, which means the end of the line. Adding 1 also keeps
        // the bound above 0 if earlier removals have emptied the line.
        const int at = random.bounded(line.size() + 1);
        switch (random.bounded(5)) {
        case 0:
            line.insert(at, randomFragment(random));
            break;
        case 1:
            line.remove(at, 1 + random.bounded(3));
            break;
        case 2:
            // There is no character to replace at the end; the line then stays as it is in this
            // pass.
            if (at < line.size())
                line[at] = randomChar(random);
            break;
        case 3:
            // Copies up to eight characters from elsewhere in the line to this place, which can
            // double a marker or a define.
            line.insert(at, line.mid(random.bounded(line.size() + 1), 1 + random.bounded(8)));
            break;
        default:
            line.insert(at, randomChar(random));
            break;
        }
    }
    return line;
}

// Compares hexValue of a word with QString::toUInt(ok, 16) of a copy of the
// same text: the same ok, and the same value when ok. An empty result when
// they agree. The flag hexValue writes starts out opposite to the expected
// one, so that a path that leaves it untouched is caught.
QString hexValueDifference(const QStringRef& word)
{
    // toUInt on a copy sets the standard: hexValue has to agree with it, also about which words
    // are no number.
    bool expectedOk = false;
    const uint expected = word.toString().toUInt(&expectedOk, 16);
    bool ok = !expectedOk;
    const quint32 value = hexValue(word, &ok);
    // When both refuse the word, the value hexValue returned is not looked at.
    if (ok == expectedOk && (!ok || value == expected))
        return QString();
    return QStringLiteral("hexValue(%1): %2/%3, toUInt: %4/%5")
        .arg(quoted(word.toString()))
        .arg(value, 0, 16)
        .arg(ok)
        .arg(expected, 0, 16)
        .arg(expectedOk);
}

// Characters of generated value words: hexadecimal digits (most of them, so
// that many words take the fast path), the prefix letters, other letters and
// digits, the underscore, and word characters outside ASCII that are digits,
// letters or marks.
const QString& hexWordAlphabet()
{
    // 54 of the 74 characters are hexadecimal digits. They are all listed twice, and 0 and F five
    // times more, which makes leading zeros and values near the upper limit more common.
    static const QString alphabet = QStringLiteral("0123456789abcdefABCDEF0123456789abcdefABCDEF"
                                                   "00000FFFFFxxXXgGzZlLuU_") +
                                    QChar(0x0661) + // Arabic-Indic digit one
                                    QChar(0x0663) + // Arabic-Indic digit three
                                    QChar(0xFF11) + // fullwidth digit one
                                    QChar(0xFF21) + // fullwidth capital A
                                    QChar(0x00B2) + // superscript two
                                    QChar(0x00E4) + // a with diaeresis
                                    QChar(0x0301);  // combining acute accent
    return alphabet;
}

QString randomHexWord(QRandomGenerator& random, int length)
{
    const QString& alphabet = hexWordAlphabet();
    QString word;
    // A third of the words start with the prefix, which the fast path strips.
    switch (random.bounded(6)) {
    case 0:
        word = QStringLiteral("0x");
        break;
    case 1:
        word = QStringLiteral("0X");
        break;
    default:
        break;
    }
    while (word.size() < length)
        word += alphabet.at(random.bounded(alphabet.size()));
    // The cut matters only for lengths 0 and 1, where the prefix alone is already too long: 0x
    // becomes an empty word or 0.
    return word.left(length);
}

} // namespace

// Whole lines go through difference, single words through conversionDifference and
// hexValueDifference, and the line reader is held against QTextStream. The hand-picked rows name
// the edge cases; the generated ones run from fixed seeds, so the same build meets the same input
// in every run.
class TestHeaderFormat : public QObject
{
    Q_OBJECT

private slots:
    void handPickedLines_data();
    void handPickedLines();
    void generatedLines_data();
    void generatedLines();
    void valueWordConversions_data();
    void valueWordConversions();
    void hexValueWords_data();
    void hexValueWords();
    void generatedHexValueWords_data();
    void generatedHexValueWords();
    void trimmedLines_data();
    void trimmedLines();
};

void TestHeaderFormat::handPickedLines_data()
{
    QTest::addColumn<QString>("line");

    const char* const lines[] = {
        "",
        "//**",
        "//**:",
        "//**::",
        "//***:x",
        "///**ModuleCode:1",
        "////**ModuleCode:1",
        "//**ModuleCode:",
        "//**ModuleCode: 0x300000",
        "//**Module Code:0x300000",
        "//**ModuleCode0:1",
        "//**ModuleCode //**ModuleName:x",
        "//**ErrBeginErrorCodes //**X:AXIS_SUB_DRIVE",
        "//**A//**B:c",
        "//**A:b//**C:d",
        "//*",
        "// **Name:x",
        "//**Name:",
        "//**Name:  Drive  ",
        "//**Name:a:b",
        "//**Names:x",
        "//**Text:",
        "//**Text:Axis //**Name:x",
        "#define",
        "#define ",
        "#define A",
        "#define A ",
        "#define A B",
        "#defineA B",
        "#defineA",
        "#definedefine x",
        "#define_A B",
        "#  define\tA\tB",
        "#\tdefine A B",
        "##define A B",
        "# # define A B",
        "#defin A B #define C D",
        "#define A B #define C D",
        "#Define A B",
        "# define(A) B",
        "#define A(x) B",
        "#define A -1",
        "#define A (1)",
        "#define A 1L",
        "#define A 0x100000000",
        "#define 0x1",
        "#define  0x1  ",
        "#define A B C",
        "x = 1; #define A B",
        "/* #define A B */",
        "#",
        "#d",
        "define A B",
    };
    // The line serves as its own row name, so a failing row can be read off the report.
    for (const char* line : lines)
        QTest::newRow(line) << QString::fromUtf8(line);

    // These rows have written names because many of their characters would not show in a report. A
    // NUL needs a QString put together from parts: a char string as in the table above would end
    // at it. The zero width space is neither blank nor word character, so its row has symbol A and
    // an empty value, though B and C follow.
    const struct
    {
        const char* name;
        QString line;
    } unicodeLines[] = {
        {"no-break spaces in a define", QStringLiteral("#define\u00a0A\u00a0B")},
        {"next line character in a define", QStringLiteral("#define\u0085A B")},
        {"line separator in a define", QStringLiteral("#\u2028define A\u2028B")},
        {"ideographic space in a define", QStringLiteral("#define\u3000A B")},
        {"control character in a define", QStringLiteral("#define\u001fA B")},
        {"zero width space in a symbol", QStringLiteral("#define A\u200bB C")},
        {"combining mark in a symbol", QStringLiteral("#define A\u0301 B")},
        {"enclosing mark in a value", QStringLiteral("#define A 1\u20dd")},
        {"letter and number symbols", QStringLiteral("#define \u00c4\u00b2\u216b \u0663")},
        {"letter outside the BMP", QStringLiteral("#define \U0001D400 B")},
        {"lone surrogate", QStringLiteral("#define A\xd800 B")},
        {"fullwidth digits", QStringLiteral("#define A \uff11\uff10")},
        {"non-ASCII letter ends a keyword", QStringLiteral("//**Modul\u00e9Code:1")},
        {"non-ASCII letter before the colon", QStringLiteral("//**ModuleCode\u00e4:1")},
        {"non-ASCII text value", QStringLiteral("//**Text:\u00dcbertemperatur \u00b0C")},
        {"NUL in a marker", QStringLiteral("//**Module") + QChar(0) + QStringLiteral(":x")},
        {"NUL in a define", QStringLiteral("#define A") + QChar(0) + QStringLiteral("B")},
        {"line feed inside a value", QStringLiteral("//**ModuleName:a\nb")},
        {"carriage return inside a define", QStringLiteral("#define\rA\rB")},
    };
    for (const auto& row : unicodeLines)
        QTest::newRow(row.name) << row.line;
}

void TestHeaderFormat::handPickedLines()
{
    QFETCH(QString, line);
    Reference rx;
    const QString found = difference(rx, line);
    QVERIFY2(found.isEmpty(), qPrintable(found));
}

void TestHeaderFormat::generatedLines_data()
{
    // Chooses the generator: false assembles lines from fragments, true mutates the templates.
    QTest::addColumn<bool>("mutate");
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("count");

    QTest::newRow("assembled from fragments") << false << 0x0e11a5edu << 150000;
    QTest::newRow("mutated header lines") << true << 0x5eed1e55u << 150000;
}

void TestHeaderFormat::generatedLines()
{
    QFETCH(bool, mutate);
    QFETCH(quint32, seed);
    QFETCH(int, count);

    // A generator of its own with the row's seed: the lines depend neither on the global generator
    // nor on the other row.
    QRandomGenerator random(seed);
    // One set of expressions serves all lines; every indexIn replaces the captures of the line
    // before.
    Reference rx;
    for (int i = 0; i < count; ++i) {
        QString line = mutate ? mutatedLine(random) : assembledLine(random);
        // The parser hands trimmed lines over; the matchers must not rely on it.
        if (random.bounded(2) == 0)
            line = line.trimmed();
        const QString found = difference(rx, line);
        // The seed and the index together find a failing line again, but only by running through
        // all lines before it, since each draws from the same generator.
        QVERIFY2(found.isEmpty(),
                 qPrintable(QStringLiteral("seed %1, line #%2: %3").arg(seed).arg(i).arg(found)));
    }
}

void TestHeaderFormat::valueWordConversions_data()
{
    QTest::addColumn<QString>("word");

    // The limits are here in both senses: FFFFFFFF fits uint but not int, -80000000 is the
    // smallest int, -0x80000001 is one below it, and 0x100000000 is too large for either.
    const char* const words[] = {
        "10",
        "0x1f",
        "0X1F",
        "1F",
        "1f",
        "0x100000000",
        "(1)",
        "-1",
        "1L",
        "",
        "0x",
        "x1",
        "FFFFFFFF",
        "0xFFFFFFFF",
        "0xffffffff",
        "80000000",
        "7FFFFFFF",
        "-80000000",
        "-0x80000000",
        "-0x80000001",
        "+10",
        "-0x10",
        " 0x300000 ",
        "\t1",
        "1 2",
        "0x-1",
        "0x 1",
        "00000000000000001",
        "OX_ERR_SUCCESS",
        "OX_ERR_FAIL",
        "0x1g",
        "g",
        "0",
        "-0",
    };
    for (const char* word : words)
        QTest::newRow(word) << QString::fromUtf8(word);
    QTest::newRow("Arabic-Indic digit") << QStringLiteral("\u0663");
    QTest::newRow("fullwidth digits") << QStringLiteral("\uff11\uff10");
}

void TestHeaderFormat::valueWordConversions()
{
    QFETCH(QString, word);
    // The word is converted where it stands inside a longer line: the
    // conversion must stop at the end of the reference, not of the line.
    for (const QString& after : {QStringLiteral("F"), QStringLiteral("0"), QStringLiteral(" x")}) {
        const QString line = word + after;
        // For the word 10 followed by F, reading past the end would give 0x10F instead of 0x10.
        const QString found = conversionDifference(line.leftRef(word.size()));
        QVERIFY2(found.isEmpty(), qPrintable(found));
        // Here a digit stands in front as well, so a conversion starting at the beginning of the
        // string would also be noticed.
        const QString framed = QStringLiteral("1") + word + after;
        const QString inner = conversionDifference(framed.midRef(1, word.size()));
        QVERIFY2(inner.isEmpty(), qPrintable(inner));
    }
}

void TestHeaderFormat::hexValueWords_data()
{
    QTest::addColumn<QString>("word");

    // Length alone decides nothing: 00000000F has nine digits and is 15, FFFFFFFFF has nine and
    // overflows. Other rows have the prefix without digits, doubled, or after a sign or blank.
    const char* const words[] = {
        "",
        "0",
        "1",
        "0x",
        "0X",
        "x",
        "x1",
        "X1",
        "0x0",
        "0X0",
        "0xf",
        "0XF",
        "00",
        "00000000",
        "000000000",
        "0x00000000",
        "0x000000000",
        "0x00000000F",
        "00000000F",
        "FFFFFFFF",
        "ffffffff",
        "fFfFfFfF",
        "0xFFFFFFFF",
        "0XFFFFFFFF",
        "0xffffffff",
        "80000000",
        "0x80000000",
        "7FFFFFFF",
        "100000000",
        "0x100000000",
        "FFFFFFFFF",
        "0x1FFFFFFFF",
        "12345678",
        "0x12345678",
        "123456789",
        "abcdef",
        "ABCDEF",
        "fG",
        "G",
        "g0",
        "0g",
        "0xg",
        "0x1g",
        "1L",
        "1UL",
        "0x1L",
        "0x-1",
        "-1",
        "-0",
        "-0x1",
        "+1",
        "+0x1",
        "0x+1",
        " 1",
        "1 ",
        " 0x1",
        "0x 1",
        "\t1",
        "0xx1",
        "0xX1",
        "0x0x1",
        "00x1",
        "x",
        "X",
        "_",
        "_1",
        "1_",
        "0x_1",
        "OX_ERR_SUCCESS",
        "OX_ERR_FAIL",
    };
    for (const char* word : words)
        QTest::newRow(word) << QString::fromLatin1(word);

    // The long words go far beyond eight digits: a hundred zeros then 1 is still 1, while a
    // hundred zeros then 100000000 is one above 0xFFFFFFFF and must overflow.
    const struct
    {
        const char* name;
        QString word;
    } otherWords[] = {
        {"Arabic-Indic digit one", QString(QChar(0x0661))},
        {"Arabic-Indic digits after the prefix", QStringLiteral("0x\u0661\u0663")},
        {"Arabic-Indic digit after a digit", QStringLiteral("1\u0663")},
        {"fullwidth digits", QStringLiteral("\uff11\uff10")},
        {"fullwidth letter A", QStringLiteral("0x\uff21")},
        {"superscript two", QStringLiteral("1\u00b2")},
        {"combining mark after a digit", QStringLiteral("1\u0301")},
        {"letter outside ASCII", QStringLiteral("\u00e4")},
        {"NUL after a digit", QStringLiteral("1") + QChar(0)},
        {"NUL before a digit", QChar(0) + QStringLiteral("1")},
        {"a hundred zeros then 1", QString(100, QLatin1Char('0')) + QLatin1Char('1')},
        {"prefix, a hundred zeros then F",
         QStringLiteral("0x") + QString(100, QLatin1Char('0')) + QLatin1Char('F')},
        {"a hundred zeros then nine digits",
         QString(100, QLatin1Char('0')) + QStringLiteral("100000000")},
        {"a thousand F", QString(1000, QLatin1Char('F'))},
    };
    for (const auto& row : otherWords)
        QTest::newRow(row.name) << row.word;
}

void TestHeaderFormat::hexValueWords()
{
    QFETCH(QString, word);
    const QString alone = hexValueDifference(QStringRef(&word));
    QVERIFY2(alone.isEmpty(), qPrintable(alone));
    // The parser converts a part of a line: hexValue must read the part only,
    // whatever stands before and after it.
    const QString around[] = {QStringLiteral("F"), QStringLiteral("0"), QStringLiteral("x"),
                              QStringLiteral(" "), QStringLiteral("0x1")};
    // All 25 pairs of neighbours are tried. With 0x1 before and 0 after, the word F stands in
    // 0x1F0 and must still give 15.
    for (const QString& before : around) {
        for (const QString& after : around) {
            const QString line = before + word + after;
            const QString found = hexValueDifference(line.midRef(before.size(), word.size()));
            QVERIFY2(found.isEmpty(),
                     qPrintable(QStringLiteral("inside %1: %2").arg(quoted(line), found)));
        }
    }
}

void TestHeaderFormat::generatedHexValueWords_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("count");

    QTest::newRow("first set") << 0x4e7a1c0du << 200000;
    QTest::newRow("second set") << 0x0b57ac1eu << 200000;
}

void TestHeaderFormat::generatedHexValueWords()
{
    QFETCH(quint32, seed);
    QFETCH(int, count);

    QRandomGenerator random(seed);
    const QString& alphabet = hexWordAlphabet();
    for (int i = 0; i < count; ++i) {
        // Lengths run from 0 to 12, so words both below and above eight digits occur, with the
        // prefix counted in the length.
        const QString word = randomHexWord(random, random.bounded(13));
        // Embedded between up to three characters on each side, so that the
        // reference is a sub-range of a longer string.
        QString before;
        // The neighbours come from the same alphabet, so they often are digits that would change
        // the value if they were read.
        for (int n = random.bounded(4); n > 0; --n)
            before += alphabet.at(random.bounded(alphabet.size()));
        QString after;
        for (int n = random.bounded(4); n > 0; --n)
            after += alphabet.at(random.bounded(alphabet.size()));
        const QString line = before + word + after;
        const QString found = hexValueDifference(line.midRef(before.size(), word.size()));
        QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("seed %1, word #%2 inside %3: %4")
                                                 .arg(seed)
                                                 .arg(i)
                                                 .arg(quoted(line), found)));
    }
}

void TestHeaderFormat::trimmedLines_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("plain lines") << QStringLiteral("a\nb\nc");
    QTest::newRow("blanks at both ends") << QStringLiteral("  a b  \n\t#define X 1\t\n b");
    // The lone CR ends no line: \rc\r is one line, and trimming takes the CR at both its ends.
    QTest::newRow("CRLF and a lone CR") << QStringLiteral("a\r\n  b \r\n\rc\r");
    QTest::newRow("blank and empty lines") << QStringLiteral("\n   \n\t\t\n\nx\n");
    QTest::newRow("last line without LF") << QStringLiteral("a\n   last   ");
    // A leftover of the long line in the reused buffer would show in the short ones after it; the
    // empty line must leave the buffer empty.
    QTest::newRow("long line, then short ones")
        << (QStringLiteral("   ") + QString(5000, QLatin1Char('x')) +
            QStringLiteral("  \n y \n\n  z"));
    // The other way round: the buffer last held a short line and now has to take 3000 characters
    // behind 300 blanks.
    QTest::newRow("short line, then a long one")
        << (QStringLiteral(" a \n") + QString(300, QLatin1Char(' ')) +
            QString(3000, QLatin1Char('y')) + QStringLiteral("\t\nb"));
    // The literals are split because a hexadecimal escape takes in every hexadecimal digit after
    // it: \xa0 followed directly by a would be read as one longer escape.
    QTest::newRow("Unicode white space") << QString::fromUtf8("\xc2\xa0"
                                                              "a\xe2\x80\x83\n\xe3\x80\x80"
                                                              "b"
                                                              "\xc2\x85\nc\xe2\x80\xa8");
    QTest::newRow("vertical tab and form feed") << QStringLiteral("\va\f\n\f\v\nb");
    QTest::newRow("only white space") << QStringLiteral("   \t  ");
}

// One buffer reused for every line must give what readLine().trimmed() gives.
void TestHeaderFormat::trimmedLines()
{
    QFETCH(QString, text);

    // Each stream reads a string of its own through a pointer, so both strings must outlive their
    // streams; declared before them, they do.
    QString referenceText = text;
    QTextStream reference(&referenceText, QIODevice::ReadOnly);
    QString reusedText = text;
    QTextStream reused(&reusedText, QIODevice::ReadOnly);
    // Declared outside the loop, it enters each call after the first with the content of the line
    // before, which readTrimmedLine has to replace.
    QString line;
    int number = 0;
    while (!reference.atEnd()) {
        ++number;
        // The reused stream is checked first, so that running out early is reported as such and
        // not as a wrong line.
        QVERIFY2(!reused.atEnd(), qPrintable(QStringLiteral("ends before line %1").arg(number)));
        const QString expected = reference.readLine().trimmed();
        OxErrHeaderFormat::readTrimmedLine(reused, line);
        QVERIFY2(line == expected, qPrintable(QStringLiteral("line %1: %2 instead of %3")
                                                  .arg(number)
                                                  .arg(quoted(line), quoted(expected))));
    }
    // Running on for longer than the reference is the opposite case, which the loop cannot see.
    QVERIFY(reused.atEnd());
}

QTEST_APPLESS_MAIN(TestHeaderFormat)

#include "tst_headerformat.moc"
